// The immediate draws of particle systems through the list's shared rings (quads and point
// sprites), and the states every particle draw sets and puts back.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"

namespace {

namespace gpu = platform::gpu;

constexpr int particle_draw_states[] = {
    RS_SRCBLEND, RS_ZWRITEENABLE, RS_CULLMODE, RS_ZFUNC, RS_ALPHABLENDENABLE, RS_DESTBLEND};

// One vertex of a point sprite: position and ARGB colour (16 bytes).
struct ParticlePointVertex {
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(ParticlePointVertex) == 16);

constexpr uint32_t particle_point_fvf = gpu::fvf_xyz | gpu::fvf_diffuse;
constexpr uint32_t particle_point_bytes = particle_ring_vertices * sizeof(ParticlePointVertex);

uint32_t float_state(float value)
{
    return std::bit_cast<uint32_t>(value);
}

ParticlePointVertex particle_point(const Particle& p)
{
    return {p.position.x, p.position.y, p.position.z, particle_alpha_bits(p.alpha) | (p.colour & 0x00ffffffu)};
}

// The first live particle at or after `from`; the end when there is none.
size_t next_live_particle(std::span<const Particle> particles, size_t from)
{
    while (from < particles.size() && !particles[from].alive())
        ++from;
    return from;
}

// What one system's immediate draw sets up: its world matrix, the pushed states, the ring `bind`
// binds, and the system's texture and blend. False, with nothing changed, when there is no device
// or the system's texture did not load.
bool begin_system_draw(const dvParticleSystem& system, const dvMatrix& world, bool (ParticleSystemList::*bind)())
{
    if (particle_device() == nullptr || system.textureMissing())
        return false;
    renderer->pushWorld();
    renderer->setWorldMatrix(world);
    push_particle_states();
    (particle_systems.*bind)();
    renderer->setTexture(system.texture, 0);
    set_particle_blend(system.blendMode);
    renderer->applyRenderStates();
    return true;
}

}  // namespace

void push_particle_states()
{
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ZFUNC, gpu::cmp_less_equal);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_DESTBLEND, -1);
    renderer->pushState(RS_SRCBLEND, -1);
}

void pop_particle_states()
{
    for (const int state : particle_draw_states)
        renderer->popState(state);
}

void restore_particle_stage_states()
{
    if (gpu::Device* const device = particle_device()) {
        device->set_render_state(gpu::rs_pointspriteenable, 0);
        device->set_render_state(gpu::rs_pointscaleenable, 0);
    }
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
}

void dvParticleSystem::drawSprites()
{
    if (!beginDirectDraw(dvMatrix()))
        return;
    drawDirectSprites();
    endDirectDraw();
}

void dvParticleSystem::drawPointSprites()
{
    if (!begin_system_draw(*this, dvMatrix(), &ParticleSystemList::bindPoints))
        return;
    particle_systems.drawPoints(particles);
    endDirectDraw();
}

bool dvParticleSystem::beginDirectDraw(const dvMatrix& world)
{
    return begin_system_draw(*this, world, &ParticleSystemList::bindQuads);
}

void dvParticleSystem::drawDirectSprites()
{
    // A dead particle's sprite still holds its last colour; drawing it would leave a ghost where
    // the particle faded.
    std::vector<const ParticleSprite*>& drawn = particle_systems.directSprites();
    drawn.clear();
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (particles[i].alive() && sprites[i].colour != 0)
            drawn.push_back(&sprites[i]);
    }
    particle_systems.drawQuads(drawn);
}

void dvParticleSystem::endDirectDraw()
{
    restore_particle_stage_states();
    renderer->popWorld();
    pop_particle_states();
}

gpu::VertexBuffer* ParticleSystemList::getPointVertexBuffer()
{
    gpu::Device* const device = particle_device();
    if (pointVertexBuffer != nullptr || device == nullptr)
        return pointVertexBuffer;
    if (gpu::failed(device->create_vertex_buffer(particle_point_bytes,
            gpu::usage_dynamic | gpu::usage_writeonly | gpu::usage_points, particle_point_fvf, gpu::pool_default,
            &pointVertexBuffer))) {
        pointVertexBuffer = nullptr;
        reportBufferFailure("Cannot create the particle point buffer");
        return nullptr;
    }
    failureReported = false;
    return pointVertexBuffer;
}

bool ParticleSystemList::bindPoints()
{
    gpu::Device* const device = particle_device();
    if (device == nullptr || getPointVertexBuffer() == nullptr)
        return false;
    device->set_render_state(gpu::rs_alphatestenable, 0);
    device->set_render_state(gpu::rs_pointspriteenable, 1);
    device->set_render_state(gpu::rs_pointscaleenable, 1);
    // A point's size on screen is its size over its distance.
    device->set_render_state(gpu::rs_pointsize_min, float_state(0.0f));
    device->set_render_state(gpu::rs_pointscale_a, float_state(0.0f));
    device->set_render_state(gpu::rs_pointscale_b, float_state(0.0f));
    device->set_render_state(gpu::rs_pointscale_c, float_state(1.0f));
    device->set_stream_source(0, pointVertexBuffer, 0, sizeof(ParticlePointVertex));
    device->set_vertex_shader(nullptr);
    device->set_fvf(particle_point_fvf);
    return true;
}

void ParticleSystemList::drawPoints(std::span<const Particle> particles)
{
    gpu::Device* const device = particle_device();
    if (device == nullptr || pointVertexBuffer == nullptr)
        return;
    for (size_t next = next_live_particle(particles, 0); next < particles.size();) {
        // Only the first block of the ring throws the old contents away; the others append.
        const uint32_t flags = ring == 0 ? gpu::lock_discard : gpu::lock_nooverwrite;
        void* data = nullptr;
        if (gpu::failed(pointVertexBuffer->lock(ring * sizeof(ParticlePointVertex),
                particle_ring_block * sizeof(ParticlePointVertex), &data, flags))) {
            reportBufferFailure("Cannot lock the particle point buffer");
            return;
        }
        auto* const vertices = static_cast<ParticlePointVertex*>(data);
        uint32_t written = 0;
        for (; next < particles.size() && written < particle_ring_block; next = next_live_particle(particles, next + 1))
            vertices[written++] = particle_point(particles[next]);
        pointVertexBuffer->unlock();
        device->draw_primitive(gpu::pt_pointlist, ring, written);
        ring = (ring + particle_ring_block) % particle_ring_vertices;
    }
}
