/*
 * Keeps the live particle systems and turns their sprites into a few large draws. Each frame the
 * systems are updated, finished ones deleted, and the rest build their sprites, which buildAll
 * gathers into batches by blend mode and texture; drawAll then streams the batches through the
 * quad ring. The batches hold pointers into the systems' sprite arrays, so they are valid only
 * from buildAll until a system goes or resizes its sprites. The device buffers are made on first
 * use and made again after a release.
 */
#include "effects/particle_system_list.h"

#include <algorithm>
#include <cstddef>

#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

ParticleSystemList particle_systems;
ParticleSystemList* particle_list = nullptr;

namespace {

namespace gpu = platform::gpu;

// Must describe ParticleQuadVertex field by field: 12 bytes of position, 4 of colour, 8 of texture
// coordinates.
constexpr uint32_t particle_quad_fvf = gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1;
constexpr int particle_quads_per_block = particle_ring_block / 4;
constexpr uint32_t particle_quad_bytes = particle_ring_vertices * sizeof(ParticleQuadVertex);
// 48 quads of 6 indices, 288 in all. The highest index is 191, well within 16 bits.
constexpr uint32_t particle_index_count = particle_quads_per_block * 6;

// Texture coordinates of the sprite corners, in corner order.
constexpr float particle_corner_uv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};

void particle_quad_write(ParticleQuadVertex* out, const ParticleSprite& sprite)
{
    for (int k = 0; k < 4; ++k) {
        const dvVector& corner = sprite.corners[k];
        out[k] = {corner.x, corner.y, corner.z, sprite.colour, particle_corner_uv[k][0], particle_corner_uv[k][1]};
    }
}

// Quad i is the triangles (4i, 4i+1, 4i+2) and (4i, 4i+2, 4i+3).
void particle_indices_write(uint16_t* out)
{
    // Quad 1, for example, becomes 4, 5, 6, 4, 6, 7. The indices count from the start of a block,
    // so one index buffer serves every block of the ring.
    for (int quad = 0; quad < particle_quads_per_block; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        const uint16_t corners[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
            static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)};
        std::copy(std::begin(corners), std::end(corners), out + quad * 6);
    }
}

// Leaves the pointer null, which is what makes the getters create the buffer again at the next
// use.
template <class Buffer>
void particle_buffer_release(Buffer*& buffer)
{
    if (buffer != nullptr)
        buffer->release();
    buffer = nullptr;
}

}  // namespace

gpu::Device* particle_device()
{
    if (renderer == nullptr || !renderer->isDirect3D())
        return nullptr;
    // The cast relies on isDirect3D() being true only for a GfxD3D.
    return static_cast<GfxD3D*>(renderer)->device;
}

ParticleSystemList::~ParticleSystemList()
{
    deleteAll();
}

// Add a system only once: a second entry for the same pointer would have it deleted twice.
dvParticleSystem* ParticleSystemList::add(dvParticleSystem* system)
{
    particle_list = this;
    live.push_back(system);
    return system;
}

void ParticleSystemList::remove(dvParticleSystem* system)
{
    const auto found = std::find(live.begin(), live.end(), system);
    if (found == live.end())
        return;
    // Unlinked before the delete, so the list never holds a pointer to a system being destroyed.
    live.erase(found);
    delete system;
}

bool ParticleSystemList::contains(const dvParticleSystem* system) const
{
    // Compares addresses without following them, so asking about a deleted system is harmless,
    // though a new system at the same address would match.
    return std::find(live.begin(), live.end(), system) != live.end();
}

void ParticleSystemList::deleteAll()
{
    // Comes first, while the systems still exist to drop their own device resources.
    releaseDeviceResources();
    while (!live.empty()) {
        dvParticleSystem* const last = live.back();
        live.pop_back();
        delete last;
    }
    // The batches still point into the sprites of the systems just deleted.
    clearBatches();
}

void ParticleSystemList::releaseDeviceResources()
{
    // The next device's buffers get their own report.
    failureReported = false;
    particle_buffer_release(pointVertexBuffer);
    particle_buffer_release(quadVertexBuffer);
    particle_buffer_release(quadIndexBuffer);
    for (dvParticleSystem* system : live)
        system->releaseDeviceResources();
}

void ParticleSystemList::preUpdateAll()
{
    for (dvParticleSystem* system : live)
        system->preUpdate();
}

void ParticleSystemList::updateTransforms()
{
    for (dvParticleSystem* system : live)
        system->updateTransform();
}

// An update must not remove its own system from the list, as that would invalidate `at`; it
// returns false instead. A system added during the pass goes to the end and is updated in the same
// pass.
void ParticleSystemList::updateAll()
{
    for (auto at = live.begin(); at != live.end();) {
        dvParticleSystem* const system = *at;
        if (system->update()) {
            ++at;
            continue;
        }
        at = live.erase(at);
        delete system;
    }
}

void ParticleSystemList::buildAll()
{
    // Must precede everything else here: updateAll may have deleted systems that last frame's
    // batches point into.
    clearBatches();
    for (dvParticleSystem* system : live) {
        if (renderer != nullptr) {
            renderer->pushWorld();
            renderer->identityWorld();
        }
        // Runs with an identity world matrix, so no system inherits the one the scene or the
        // system before it left.
        system->buildGeometry();
        if (renderer != nullptr)
            renderer->popWorld();
        system->submitSprites();
    }
}

void ParticleSystemList::drawAll()
{
    for (dvParticleSystem* system : live)
        system->drawDirect();
    // Batch records outlive their sprites; a frame without sprites sets no state.
    const bool anySprites = std::any_of(
        frameBatches.begin(), frameBatches.end(), [](const SpriteBatch& batch) { return !batch.sprites.empty(); });
    // Leaves before anything is pushed, so there is nothing to pop.
    if (!anySprites || particle_device() == nullptr)
        return;
    renderer->pushView();
    renderer->pushWorld();
    // Sprite corners are world positions, whatever world matrix the scene left.
    renderer->identityWorld();
    push_particle_states();
    // When the ring cannot be bound only the drawing is skipped; the pushes above still need their
    // pops below.
    if (bindQuads()) {
        for (const SpriteBatch& batch : frameBatches) {
            if (batch.sprites.empty())
                continue;
            renderer->setTexture(batch.texture, 0);
            set_particle_blend(batch.blendMode);
            renderer->applyRenderStates();
            drawQuads(batch.sprites);
        }
    }
    restore_particle_stage_states();
    renderer->popView();
    renderer->popWorld();
    pop_particle_states();
}

void ParticleSystemList::clearBatches()
{
    // Empties the records but keeps them, so their storage is reused the next frame.
    for (SpriteBatch& batch : frameBatches)
        batch.sprites.clear();
}

void ParticleSystemList::submit(const dvParticleSystem& system)
{
    auto batch = std::find_if(frameBatches.begin(), frameBatches.end(),
        [&](const SpriteBatch& b) { return b.blendMode == system.blendMode && b.texture == system.texture; });
    if (batch == frameBatches.end()) {
        frameBatches.push_back({system.blendMode, system.texture, {}});
        // push_back may have moved the records, so the iterator is taken afresh.
        batch = frameBatches.end() - 1;
    }
    for (size_t i = 0; i < system.sprites.size(); ++i) {
        // Relies on sprites and particles being parallel arrays of equal length.
        if (system.particles[i].alive())
            batch->sprites.push_back(&system.sprites[i]);
    }
}

gpu::VertexBuffer* ParticleSystemList::getQuadBuffers()
{
    // Testing the vertex buffer is enough, because makeQuadBuffers leaves either both buffers or
    // neither.
    if (quadVertexBuffer == nullptr && !makeQuadBuffers())
        return nullptr;
    return quadVertexBuffer;
}

bool ParticleSystemList::bindQuads()
{
    gpu::Device* const device = particle_device();
    if (device == nullptr || getQuadBuffers() == nullptr)
        return false;
    device->set_render_state(gpu::rs_alphatestenable, 0);
    device->set_render_state(gpu::rs_pointspriteenable, 0);
    device->set_render_state(gpu::rs_pointscaleenable, 0);
    device->set_stream_source(0, quadVertexBuffer, 0, sizeof(ParticleQuadVertex));
    device->set_vertex_shader(nullptr);
    device->set_fvf(particle_quad_fvf);
    return true;
}

void ParticleSystemList::drawQuads(std::span<const ParticleSprite* const> quads)
{
    gpu::Device* const device = particle_device();
    // An immediate draw arrives here even when bindQuads failed, so the ring is tested again.
    if (device == nullptr || quadVertexBuffer == nullptr)
        return;
    for (size_t next = 0; next < quads.size();) {
        // 100 quads go out as blocks of 48, 48 and 4.
        const size_t count = std::min(quads.size() - next, static_cast<size_t>(particle_quads_per_block));
        // Only the first block of the ring throws the old contents away; the others append.
        const uint32_t flags = ring == 0 ? gpu::lock_discard : gpu::lock_nooverwrite;
        void* data = nullptr;
        if (gpu::failed(quadVertexBuffer->lock(ring * sizeof(ParticleQuadVertex),
                particle_ring_block * sizeof(ParticleQuadVertex), &data, flags))) {
            reportBufferFailure("Cannot lock the particle vertex buffer");
            // Drops the remaining quads and leaves `ring` where it was, so the next draw tries the
            // same block.
            return;
        }
        auto* const vertices = static_cast<ParticleQuadVertex*>(data);
        for (size_t i = 0; i < count; ++i)
            particle_quad_write(vertices + i * 4, *quads[next + i]);
        quadVertexBuffer->unlock();
        const auto written = static_cast<uint32_t>(count * 4);
        device->set_indices(quadIndexBuffer);
        // `ring` is added to each index, which moves the block-relative indices to this block. Two
        // triangles per four vertices make written / 2: 4 quads give 16 vertices and 8 triangles.
        device->draw_indexed_primitive(gpu::pt_trianglelist, ring, 0, written, 0, written / 2);
        next += count;
        // Advances a whole block even after a partly filled one, so it stays a multiple of 192.
        // From 1344 it wraps to 0, where the next lock discards.
        ring = (ring + particle_ring_block) % particle_ring_vertices;
    }
}

bool ParticleSystemList::makeQuadBuffers()
{
    gpu::Device* const device = particle_device();
    if (device == nullptr)
        return false;
    if (gpu::failed(device->create_vertex_buffer(particle_quad_bytes, gpu::usage_dynamic | gpu::usage_writeonly,
            particle_quad_fvf, gpu::pool_default, &quadVertexBuffer))) {
        quadVertexBuffer = nullptr;
        reportBufferFailure("Cannot create the particle vertex buffer");
        return false;
    }
    void* data = nullptr;
    if (gpu::failed(device->create_index_buffer(particle_index_count * sizeof(uint16_t), gpu::usage_writeonly,
            gpu::fmt_index16, gpu::pool_default, &quadIndexBuffer))) {
        // Nulled so that the release below skips it; after a failed lock the buffer does exist and
        // is released there.
        quadIndexBuffer = nullptr;
    } else if (!gpu::failed(quadIndexBuffer->lock(0, 0, &data, 0))) {
        particle_indices_write(static_cast<uint16_t*>(data));
        quadIndexBuffer->unlock();
        failureReported = false;
        return true;
    }
    particle_buffer_release(quadIndexBuffer);
    particle_buffer_release(quadVertexBuffer);
    reportBufferFailure("Cannot create the particle index buffer");
    return false;
}

// Said once until the buffers work again or are released: a device that refuses them would
// otherwise fill the log every frame.
void ParticleSystemList::reportBufferFailure(const char* what)
{
    if (failureReported)
        return;
    failureReported = true;
    engine_log.write(what);
}
