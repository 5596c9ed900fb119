// Beams of energy weapons: the six-quad beam mesh stretched between two points by "laser.fx",
// fading over half a second from its first draw.
#include <algorithm>

#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

constexpr float beam_life_seconds = 0.5f;
// Names the states that drawBeams pushes; a push added there needs its entry here, or it is not
// popped.
constexpr int beam_states[] = {RS_CULLMODE, RS_ZWRITEENABLE, RS_ALPHABLENDENABLE, RS_DESTBLEND, RS_SRCBLEND};

}  // namespace

void EffectsManager::addBeam(const dvVector& start, const dvVector& end, int size)
{
    // A first draw time of -1 marks a beam not yet drawn, so its life starts when it is first
    // drawn, not when it is added.
    beams.push_back({start, end, -1.0f, size});
}

void EffectsManager::drawBeams(bool skip)
{
    // A skipped pass returns before the ageing step, so expired beams stay listed until the next
    // pass that is not skipped.
    if (beams.empty() || skip)
        return;
    const float now = static_cast<float>(platform::effect_clock_ms()) * 0.001f;
    // Ageing runs even without the program, so beams do not pile up.
    std::erase_if(beams, [now](BeamRecord& beam) {
        if (beam.firstDrawTime < 0.0f)
            beam.firstDrawTime = now;
        // A beam first drawn at 10 s has a life of 0.5 at 10.25 s and is removed by the first pass
        // after 10.5 s.
        return now - beam.firstDrawTime > beam_life_seconds;
    });
    gpu::Effect* const effect = program_effect(laserProgram);
    if (effect == nullptr || beamVertexBuffer < 0)
        return;
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    // Together with source alpha below, this adds the beam's light to the picture, so the order of
    // the beams does not matter.
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    bind_effect_texture(beamTexture, 0);
    bind_effect_texture(beamDecayTexture, 1);
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    for (const BeamRecord& beam : beams) {
        dvVector dir = beam.end - beam.start;
        effect->set_float("life", (now - beam.firstDrawTime) / beam_life_seconds);
        effect->set_float("beamlength", dir.length());
        effect->set_float("size", static_cast<float>(beam.size));
        effect_set_point(*effect, "start", beam.start, 0.0f);
        dvMatrix world;
        // The matrix only turns the mesh; the start point and the length reach the shader as
        // separate values.
        world.lookAlong(dir, dvVector(0.0f, 1.0f, 0.0f), dvVector(0.0f, 0.0f, 0.0f));
        effect_set_matrix(*effect, "view_proj_matrix", projection * view);
        effect_set_matrix(*effect, "world_matrix", world);
        laserProgram->apply(0);
        renderer->drawIndexed(beamVertexBuffer, 0, 4 * beamSegments, beamIndexBuffer, 0, 2 * beamSegments,
            gpu::pt_trianglelist, 0);
        laserProgram->end();
    }
    for (const int state : beam_states)
        renderer->popState(state);
}
