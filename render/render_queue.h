// Items of the model render queues: what to draw and the matrices it was queued with, and what
// the shader manager's queue reads of a mesh.
#pragma once

#include <cstdint>

#include "core/dv_math.h"

struct ShaderTransforms;

// An object of the model code that a view queue draws later with the matrices it was queued
// with; the queue clears the flag byte for the call and puts it back after.
class QueuedDrawable
{
public:
    virtual ~QueuedDrawable() = default;
    virtual void drawQueued() = 0;

    uint8_t queuedDrawFlag = 0;
};

// One material's part of a mesh's index buffer: its draw group. A group may instead carry
// buffers of its own, drawn whole as a triangle list.
struct DrawRange {
    int32_t firstIndex;
    int32_t triangleCount;
    int32_t lowestVertex;
    int32_t vertexSpan;
    int32_t reserved;
    uint8_t strip;       // 1: a triangle strip, 0: a triangle list
    uint8_t ownBuffers;  // 1: drawn from the group's own buffers
    uint8_t padding[2];
    int32_t ownTriangleCount;
    int32_t ownVertexCount;
};
static_assert(sizeof(DrawRange) == 32);

// A material's texture slots that drawing binds: 0 diffuse, 2 specular map, 4 illumination map,
// 5 normal map.
inline constexpr int SLOT_DIFFUSE = 0;
inline constexpr int SLOT_SPECULAR = 2;
inline constexpr int SLOT_ILLUMINATION = 4;
inline constexpr int SLOT_NORMAL_MAP = 5;

// Material flags.
inline constexpr uint32_t MATERIAL_DOUBLE_SIDED = 0x1;  // and not reflective
inline constexpr uint32_t MATERIAL_SPECULAR_MAP = 0x2;
inline constexpr uint32_t MATERIAL_ILLUMINATION_MAP = 0x4;
inline constexpr uint32_t MATERIAL_FULL_BRIGHT = 0x10;

// What the shader manager's queue reads of a mesh. The model code's meshes implement it; the
// queue holds the address as the item's key.
class QueuedMesh
{
public:
    virtual bool queueSkinned() const = 0;
    virtual uint32_t queueFlags() const = 0;
    virtual int queueMaterialCount() const = 0;
    // Six texture handles (diffuse, second, specular, fourth, illumination, normal map), -1 for
    // none.
    virtual const int32_t* queueTextures(int material) const = 0;
    virtual uint32_t queueMaterialFlags(int material) const = 0;
    virtual const DrawRange& queueGroup(int material) const = 0;
    virtual int queueVertexBuffer() const = 0;
    virtual int queueIndexBuffer() const = 0;
    // The buffers of a group drawn from its own buffers.
    virtual int queueGroupVertexBuffer(int material) const = 0;
    virtual int queueGroupIndexBuffer(int material) const = 0;
    // A skinned mesh draws itself, with the item's lighting mode.
    virtual void drawQueuedSkinned(uint8_t lit) = 0;

protected:
    ~QueuedMesh() = default;
};

// Mesh flags the queue reads.
inline constexpr uint32_t queue_mesh_not_drawn = 0x8 | 0x10;
inline constexpr uint32_t queue_mesh_no_reflection = 0x2;
inline constexpr uint32_t queue_mesh_keeps_cull_mode = 0x4000;

// What one model node changes of its shared mesh's look for its own draw: the queue draws the
// item with it long after the node has put the mesh back as it found it.
struct QueuedLook
{
    float opacity = 1.0f;  // below 1: blended over what lies behind at this alpha
    int32_t texture = -1;  // replaces the first material's diffuse texture; -1 for none

    bool blended() const { return opacity < 1.0f; }
    bool operator==(const QueuedLook&) const = default;
};

struct RenderQueueItem
{
    // Pointer-sized, so that sorting by it never mixes up two objects.
    uintptr_t key = 0;  // a QueuedMesh, or a QueuedDrawable for a view queue
    dvMatrix viewMatrix;
    dvMatrix worldMatrix;
    uint8_t lit = 0;  // 1: opaque and lit; 0: alpha-tested through the position-only program
    uint8_t continued = 0;  // already drawn with the run of an earlier item
    ShaderTransforms* transforms = nullptr;
    QueuedLook look;

    // Blended items after all others, so that what they let through is drawn already; then
    // larger keys first; for equal keys lit before unlit; equal looks side by side.
    static bool less(const RenderQueueItem& a, const RenderQueueItem& b)
    {
        if (a.look.blended() != b.look.blended())
            return b.look.blended();
        if (a.key != b.key)
            return a.key > b.key;
        if (a.lit != b.lit)
            return a.lit > b.lit;
        if (a.look.texture != b.look.texture)
            return a.look.texture < b.look.texture;
        return a.look.opacity < b.look.opacity;
    }

    // Items drawn as one run share the mesh, the lighting mode and the look.
    bool sameRun(const RenderQueueItem& other) const
    {
        return key == other.key && lit == other.lit && look == other.look;
    }
};

// 0 while the HUD draws a model into a panel: nothing is drawn with the lighting effect.
extern int model_lighting_enabled;
