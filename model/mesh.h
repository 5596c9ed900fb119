// The geometry of one model node: positions, texture coordinates, normals, faces and materials,
// and for skinned models the skin weights and bones. Meshes are shared between trees through the
// mesh cache and reference-counted by the nodes that hold them.
//
// The preload thread reads a mesh and builds its render vertices in memory; the main thread loads
// its textures and makes its vertex and index buffers (`createDeviceObjects`) before it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "core/dv_math.h"
#include "core/table_codec.h"
#include "model/mesh_animation.h"
#include "render/render_queue.h"

using MeshFloat3 = std::array<float, 3>;

// Mesh flags.
inline constexpr uint32_t MESH_PACKED_POSITIONS = 0x1;
inline constexpr uint32_t MESH_INDEXED_NORMALS = 0x2;
inline constexpr uint32_t MESH_VERTEX_ANIMATED = 0x4;
inline constexpr uint32_t MESH_NO_MATERIALS = 0x8 | 0x10;
inline constexpr uint32_t MESH_NO_VERTICES = 0x80;
inline constexpr uint32_t MESH_CORNER_NORMALS = 0x100;
inline constexpr uint32_t MESH_ALWAYS_DRAWN = 0x4000;

// The material flags and texture slots are the render queue's (render/render_queue.h).
inline constexpr int material_slot_count = 6;

// Stored in the file byte for byte as held here.
struct MeshMaterial {
    int32_t texture[material_slot_count];  // handles; -1 for none
    uint8_t slotBytes[material_slot_count];
    uint8_t reserved[2];
    uint32_t colour1;
    uint32_t colour2;
    uint32_t colour3;
    float opacity;
    uint32_t reserved2;
    uint32_t flags;
};
static_assert(sizeof(MeshMaterial) == 56);

#pragma pack(push, 2)
struct MeshFace {
    uint16_t vertex[3];
    uint16_t uv[3];
    uint16_t material;
};
#pragma pack(pop)
static_assert(sizeof(MeshFace) == 14);

struct SkinWeight {
    struct Slot {
        int32_t bone;
        float weight;
    };
    Slot slot[4];
};
static_assert(sizeof(SkinWeight) == 32);

struct MeshBone {
    // As stored.
    int32_t parentIndex = -1;
    int32_t childCount = 0;
    std::string name;
    MeshFloat3 vector{};
    dvMatrix bind;
    // Linked after all bones are read.
    MeshBone* parentBone = nullptr;
    std::vector<MeshBone*> children;
    // The stored vertices the bone moves, with their weights (built with the render vertices).
    std::vector<int32_t> influences;
    std::vector<float> influenceWeights;
    // The current pose.
    MeshFloat3 translation{};
    Quaternion rotation;
    dvMatrix skinMatrix;
};

// Vertex type 10 of the renderer: 52 bytes.
struct RenderVertex {
    float position[3];
    float normal[3];
    float u;
    float v;
    float u2;
    float v2;
    float tangent[3];
};
static_assert(sizeof(RenderVertex) == 52);

// The skinning effect's vertex: 64 bytes.
struct SkinnedVertex {
    float position[3];
    float normal[3];
    float u;
    float v;
    float bones[4];
    float weights[4];
};
static_assert(sizeof(SkinnedVertex) == 64);

// Packed positions: x in 11 bits, y in 11 bits, z in 10 bits over the box.
MeshFloat3 unpack_scale(const MeshFloat3& boxMin, const MeshFloat3& boxMax);
MeshFloat3 unpack_position(uint32_t packed, const MeshFloat3& scale, const MeshFloat3& origin);
uint32_t pack_position(const MeshFloat3& p, const MeshFloat3& boxMin, const MeshFloat3& boxMax);

// Red and blue exchanged, alpha cleared: the file's colour order to the renderer's.
uint32_t swap_red_blue(uint32_t colour);
bool material_equal(const MeshMaterial& a, const MeshMaterial& b);

// Every material has a `DrawRange`: the part of the index buffer it draws.
class dvMesh : public QueuedMesh
{
public:
    dvMesh();
    dvMesh(const dvMesh&) = delete;
    dvMesh& operator=(const dvMesh&) = delete;
    virtual ~dvMesh();

    // Reading (model/mesh_reader.cpp). Each returns false when the bytes run out or a count or
    // index is out of range; the mesh is then unusable and its model is refused.
    bool readHeader(table_cursor& in);
    // `textureOverride` (or null) is the one texture the model's named slots load instead.
    bool readBody(table_cursor& in, const char* textureOverride);

    void addRef() { ++refCount; }
    // Lowers the count; at 0 the mesh leaves the mesh cache and is deleted. Returns the count.
    int release();

    // Render buffers (model/mesh_buffers.cpp).
    // Folds identical materials, sorts the faces by material and counts each material's faces.
    void mergeMaterials();
    // Builds the render vertices, indices, draw ranges and tangents in memory, with `meshSize`
    // setting the tiling of the second coordinates. False (nothing built) when the mesh would
    // need more render vertices than 16-bit indices reach.
    bool buildRenderVertices(float meshSize);
    // Main thread: loads the material textures and makes the vertex and index buffers. Runs once.
    void createDeviceObjects();

    // Animation (model/mesh_animation.cpp).
    void allocateAnimation(int trackCount, int totalFrames);
    bool readAnimationTrack(table_cursor& in, int frameCount);
    bool readSkinFrames(table_cursor& in, int frameCount);
    void setPose(int frameA, int frameB, float t);
    void setSkinPose(int frameA, int frameB, float t);
    void evaluateSkinPose(int frameA, int frameB, float t);
    void uploadVertices();

    // Drawing (model/mesh_draw.cpp). `drawLit` queues a mesh that is not skinned for the shader
    // manager's queue (drawn at once unless deferred) and draws a skinned one itself; the others
    // are the draw effects' passes. The skinned passes draw nothing for other meshes, the cloak
    // and jump passes nothing for skinned ones. The queued draw keeps the drawing node's look.
    void drawLit(bool lit, bool defer, const QueuedLook& look);
    void drawSkinnedLit();
    void drawUnlit();
    void drawTextured();
    void drawTransport(float level);
    void drawDecay(float progress);
    void drawCloak(float level);
    void drawHyperjump(float level);

    // What the shader manager's queue reads.
    bool queueSkinned() const override { return skinned != 0; }
    uint32_t queueFlags() const override { return flags; }
    int queueMaterialCount() const override { return static_cast<int>(drawRanges.size()); }
    const int32_t* queueTextures(int material) const override { return materials[static_cast<size_t>(material)].texture; }
    uint32_t queueMaterialFlags(int material) const override { return materials[static_cast<size_t>(material)].flags; }
    const DrawRange& queueGroup(int material) const override { return drawRanges[static_cast<size_t>(material)]; }
    int queueVertexBuffer() const override { return vertexBuffer; }
    int queueIndexBuffer() const override { return indexBuffer; }
    int queueGroupVertexBuffer(int material) const override;
    int queueGroupIndexBuffer(int material) const override;
    void drawQueuedSkinned(uint8_t lit) override;

    bool isSkinned() const { return skinned != 0; }
    bool isPacked() const { return (flags & MESH_PACKED_POSITIONS) != 0; }
    bool hasIndexedNormals() const { return (flags & MESH_INDEXED_NORMALS) != 0; }
    bool hasCornerNormals() const { return (flags & MESH_CORNER_NORMALS) != 0; }
    // The position of stored vertex i, decoded when packed.
    MeshFloat3 storedPosition(int i) const;

    int32_t refCount = 0;
    uint8_t skinned = 0;
    std::string name;
    uint32_t flags = 0;
    int32_t vertexCount = 0;
    int32_t uvCount = 0;
    int32_t faceCount = 0;
    int32_t auxCount = 0;
    int32_t animationCount = 0;
    uint32_t headerReserved = 0;
    int32_t boneCount = 0;
    int32_t materialCount = 0;

    MeshFloat3 boxMin{};
    MeshFloat3 boxMax{};
    std::vector<std::array<float, 2>> uvs;
    std::vector<uint32_t> packedPositions;  // with MESH_PACKED_POSITIONS
    std::vector<MeshFloat3> positions;      // without it
    MeshFloat3 unpackScale{};
    dvMatrix matrix;
    std::vector<uint16_t> normalIndices;  // with MESH_INDEXED_NORMALS
    std::vector<MeshFloat3> normals;      // without it: per vertex, or per face corner
    std::vector<MeshFace> faces;
    std::vector<std::array<uint8_t, 12>> auxRecords;
    std::vector<MeshMaterial> materials;
    // Six names per material as stored (empty for none); they keep the stored material order.
    std::vector<std::array<std::string, material_slot_count>> textureNames;
    std::vector<SkinWeight> skinWeights;
    std::vector<MeshBone> bones;

    MeshAnimation animation;

    std::vector<RenderVertex> renderVertices;
    std::vector<SkinnedVertex> skinnedVertices;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> renderToSource;
    std::vector<DrawRange> drawRanges;
    int32_t vertexBuffer = -1;
    int32_t indexBuffer = -1;
    // Buffers of the draw groups that have their own (`DrawRange::ownBuffers`), by material.
    std::vector<int32_t> groupVertexBuffers;
    std::vector<int32_t> groupIndexBuffers;
    int32_t renderVertexCount = 0;
    int32_t triangleCount = 0;

    int32_t bodySize = 0;

private:
    // While the mesh is read off the main thread, a texture slot to load holds -2 - n, n the
    // file's place in this list: it reads as no texture to everything that tests for a handle,
    // and equal files still make equal materials. `createDeviceObjects` loads them.
    std::vector<std::string> pendingTextures;
    bool deviceObjectsMade = false;

    bool readVertexData(table_cursor& in);
    bool readMaterials(table_cursor& in, const char* textureOverride);
    void readTextureSlot(table_cursor& in, int material, int slot, const char* textureOverride);
    int pendingTexture(const std::string& file);
    bool readBones(table_cursor& in);
    void linkBones();
    bool indicesInRange() const;
    void fillRenderVertices(const std::vector<int>& cornerOf, float meshSize);
    void setDrawRanges();
    void computeTangents();
    void fillSkinnedVertices();
    void buildBoneInfluences();
    void loadTextures();
    void makeBuffers();
    void releaseDeviceObjects();
    // The draw loop of the passes: every material with triangles, its first texture at stage 0.
    // With `textureColour` stage 0 gives the texture's colour alone and stage 1 is off; with
    // `alphaRef` 0 or more the alpha test keeps the texels above it.
    void drawMaterials(bool textureColour, int alphaRef);
    void drawSkinnedPass(int alphaRef);
    // The materials blended over what is drawn, for the cloak and jump passes.
    void drawBlendedMaterials();
};

// Shared meshes by key, newest first; the list does not own them. Changed by the preload thread
// while it reads a file.
extern std::list<std::pair<std::string, dvMesh*>> mesh_cache;

// The cached mesh whose key equals `key` without regard to case, or null.
dvMesh* find_cached_mesh(const std::string& key);

// The stored counted text: an i32 length 1..260 and that many bytes (the text ends at the first
// zero byte); any other length reads nothing more and gives "NULLSTRING". False when the bytes
// run out.
bool read_counted_string(table_cursor& in, std::string& text);
