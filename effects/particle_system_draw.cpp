// The immediate draws of particle systems through the list's shared ring, and the states every
// particle draw sets and puts back.
#include <cstddef>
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

bool dvParticleSystem::beginDirectDraw(const dvMatrix& world)
{
    if (particle_device() == nullptr || textureMissing())
        return false;
    renderer->pushWorld();
    renderer->setWorldMatrix(world);
    push_particle_states();
    particle_systems.bindQuads();
    renderer->setTexture(texture, 0);
    set_particle_blend(blendMode);
    renderer->applyRenderStates();
    return true;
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
