/*
 * Grows a random tree of nodes once and shows that same tree until its time runs out. The first
 * submitSprites fills bolt through grow and segment, and each later call only rewrites the ribbons
 * from it. drawDirect needs those vertices, so it draws nothing before then. init empties the bolt
 * and the start time, which makes the next use grow a new shape.
 */
#include "effects/lightning.h"

#include <cmath>

#include "core/random_float.h"
#include "effects/particle_system_list.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

namespace gpu = platform::gpu;

constexpr float lightning_turn = 6.2831855f;

}  // namespace

dvLightning::dvLightning(
    const dvVector& emitterOffset, const LightningParams* given, int blend, const char* texture_, int effectType)
    : dvRibbonSystem(emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvLightning::init();
}

int dvLightning::init()
{
    dvRibbonSystem::init();
    bolt.clear();
    startTime = 0;
    return 0;
}

bool dvLightning::update()
{
    const uint64_t now = platform::effect_clock_ms();
    if (startTime == 0)
        startTime = now;
    // Inclusive limit: a life time of 1 still shows at 1000 ms and ends at 1001.
    return static_cast<double>(now - startTime) <= static_cast<double>(params.lifeTime) * 1000.0;
}

// Mostly downwards, in a random direction round the vertical.
dvVector dvLightning::segment()
{
    const float a = random_float(lightning_turn);
    const float r1 = random_float(1.0f);
    const float r2 = random_float(1.0f);
    const float r3 = random_float(1.0f);
    // For r2 between 0 and 1 the y part lies between 0 and about -0.84, so a segment does not
    // climb.
    dvVector direction(std::sin(a) * r3, -std::sin(r2), std::cos(a) * r1);
    // All three draws at 0 leave no direction: such a segment goes straight down.
    if (direction.lengthSquared() == 0.0f)
        direction = dvVector(0.0f, -1.0f, 0.0f);
    direction.normalize();
    return direction * (random_float(params.segmentMax - params.segmentMin) + params.segmentMin);
}

void dvLightning::grow(int node)
{
    // The node is an index looked up afresh on each pass, so no reference is held across an add or
    // a recursive call.
    while (params.groundHeight < bolt.nodes[static_cast<size_t>(node)].position.y) {
        const dvVector step = segment();
        node = bolt.add(bolt.nodes[static_cast<size_t>(node)].position + step, node);
        // A negative index ends this chain only; a chain that called it carries on until its own
        // add fails or it reaches the ground.
        if (node < 0)
            return;
        // The percentage is cut to a whole number: 17.9 counts as 17.
        const int chance = static_cast<int>(random_float(params.branchMax - params.branchMin) + params.branchMin);
        if (random_float(100.0f) < static_cast<float>(chance))
            grow(node);
    }
}

void dvLightning::submitSprites()
{
    if (particle_device() == nullptr)
        return;
    if (bolt.empty())
        grow(bolt.add(offset, -1));
    bolt.write(RibbonLook{params.halfWidth, 0xffffffffu, 0.0f, params.texRepeat});
}

void dvLightning::drawDirect()
{
    if (particle_device() == nullptr || bolt.vertexCount == 0)
        return;
    renderer->setTexture(texture, 0);
    push_particle_states();
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_disable);
    // Always additive, whatever the blend mode.
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_one);
    drawRibbons();
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    pop_particle_states();
}
