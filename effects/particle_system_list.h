// The live particle systems and the frame's sprite batches, drawn through one shared ring of
// dynamic vertex buffers.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <vector>

#include "draw/g2d_batch.h"
#include "effects/particle_system.h"

namespace platform::gpu {
class Device;
class IndexBuffer;
class VertexBuffer;
}  // namespace platform::gpu

// The sprites of one frame that share a blend mode and a texture; they are drawn with one state
// change. The pointers lead into the systems' own sprite arrays.
struct SpriteBatch {
    int blendMode = 0;
    int texture = -1;
    std::vector<const ParticleSprite*> sprites;
};

// One vertex of a particle quad: position, ARGB colour, texture coordinates (24 bytes).
using ParticleQuadVertex = GfxVertex1;

inline constexpr int particle_ring_vertices = 1536;
inline constexpr int particle_ring_block = 192;  // vertices per lock and draw: 48 quads

class ParticleSystemList {
public:
    ParticleSystemList() = default;
    ParticleSystemList(const ParticleSystemList&) = delete;
    ParticleSystemList& operator=(const ParticleSystemList&) = delete;
    ~ParticleSystemList();

    // Takes ownership and returns the system; sets `particle_list`.
    dvParticleSystem* add(dvParticleSystem* system);
    // Deletes the system when it is one of the list's; anything else is left alone.
    void remove(dvParticleSystem* system);
    // Whether the list holds the system, i.e. has not deleted it.
    bool contains(const dvParticleSystem* system) const;
    // Releases the device buffers and deletes every system, the last added first.
    void deleteAll();
    // Drops the shared buffers (before a device reset) and lets every system drop its own.
    void releaseDeviceResources();

    // The five frame passes, in this order, after the camera's view matrix is loaded.
    void preUpdateAll();
    void updateTransforms();
    // Deletes each system whose update reports it has nothing left.
    void updateAll();
    void buildAll();
    void drawAll();

    void clearBatches();
    // Appends the sprites of the system's live particles to the batch of its blend and texture.
    void submit(const dvParticleSystem& system);

    // The quad ring and its index buffer, made on first use; null when the device refused them.
    platform::gpu::VertexBuffer* getQuadBuffers();
    // Binds the ring as stream 0 with fixed-function vertices of the quad layout and switches the
    // alpha test and point sprites off; false when there is no ring or no device.
    bool bindQuads();
    // Streams whole sprites through the ring, 48 per lock, each block drawn before the next is
    // locked; the caller has bound the ring and set the texture and blend states.
    void drawQuads(std::span<const ParticleSprite* const> quads);
    // The point ring, made on first use; null when the device refused it.
    platform::gpu::VertexBuffer* getPointVertexBuffer();
    // Binds the point ring as stream 0 with fixed-function vertices of the point layout, as point
    // sprites that shrink with distance, and switches the alpha test off; false when there is no
    // ring or no device.
    bool bindPoints();
    // Streams the live particles as points through the ring, 192 per lock, each block drawn
    // before the next is locked; the caller has bound the ring and set the texture and blend.
    void drawPoints(std::span<const Particle> particles);
    // A scratch list for a system's immediate draw; kept so that warm frames allocate nothing.
    std::vector<const ParticleSprite*>& directSprites() { return direct; }

    const std::list<dvParticleSystem*>& systems() const { return live; }
    const std::vector<SpriteBatch>& batches() const { return frameBatches; }
    int writePosition() const { return ring; }

private:
    bool makeQuadBuffers();
    void reportBufferFailure(const char* what);

    std::list<dvParticleSystem*> live;
    platform::gpu::VertexBuffer* pointVertexBuffer = nullptr;
    platform::gpu::VertexBuffer* quadVertexBuffer = nullptr;
    platform::gpu::IndexBuffer* quadIndexBuffer = nullptr;
    std::vector<SpriteBatch> frameBatches;
    std::vector<const ParticleSprite*> direct;
    int ring = 0;
    bool failureReported = false;
};

// The one list of the program.
extern ParticleSystemList particle_systems;
// Points at `particle_systems` once a system has been added; null before.
extern ParticleSystemList* particle_list;

// The device of the Direct3D-shaped renderer; null without one.
platform::gpu::Device* particle_device();

// Puts back the stage and sampler states the particle draws change.
void restore_particle_stage_states();

// Pushes the six render states every particle draw changes; pop them with pop_particle_states.
void push_particle_states();
void pop_particle_states();
