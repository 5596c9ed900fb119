// Drawing the trails: the whole trail goes to "psys.fx" as an array of positions and each entry
// is one quad of the shared particle buffers.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/contrails.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/scene_light.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

constexpr int laser_ribbon_turns = 7;
// The head of a smoke trail draws at most this many of the newest entries as fire, sparks and
// glow.
constexpr int fire_entries = 30;
constexpr int spark_entries = 50;
constexpr int glow_entries = 12;
// Room for the longest laser trail of 200 points, the emitter and one more.
constexpr int max_motion_entries = 202;

float distance(const Float4& a, const Float4& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool particle_resources_ready()
{
    return program_effect(effects_manager.particleProgram) != nullptr && effects_manager.particleVertexBuffer >= 0;
}

// `quads` quads from the first of the ascending buffer, optionally leaving out its first.
void draw_ascending(int first, int quads)
{
    if (quads <= 0)
        return;
    // Each quad has four vertices and six indices. Nine quads from first = 1 span vertices 0 to
    // 39, start at index 6 and make 18 triangles.
    renderer->drawIndexed(effects_manager.particleVertexBuffer, 0, 4 * (first + quads), effects_manager.particleIndexBuffer,
        6 * first, 2 * quads, gpu::pt_trianglelist, 0);
}

// `quads` of the reversed buffer from quad (max - count): particles count - 1 down to count - quads.
void draw_descending(int count, int quads)
{
    if (quads <= 0)
        return;
    // The reversed buffer begins with its highest quad, so lower particles lie further in. With
    // maxParticles 1000 and count 60, drawing starts at index 5640 with particle 59; asking for 59
    // quads leaves out particle 0. count must not exceed maxParticles.
    renderer->drawIndexed(effects_manager.particleVertexBuffer, 0, 4 * count, effects_manager.particleIndexBufferReversed,
        6 * (effects_manager.maxParticles - count), 2 * quads, gpu::pt_trianglelist, 0);
}

}  // namespace

int dvFastLaserContrail::fillEntries()
{
    const int limit = std::min(static_cast<int>(entries_.size()), max_motion_entries);
    entries_[0] = Float4(emitterPosition.x, emitterPosition.y, emitterPosition.z, 1.0f);
    int n = 1;
    float run = 0.0f;
    for (int i = 0; i < trail.size() && n < limit; ++i, ++n) {
        const Float4& point = trail.at(i);
        // The distance is measured to the entry before, which for the first point is the emitter.
        // Gaps of 3 and then 4 units give w values of 3 and 7.
        run += distance(point, entries_[static_cast<size_t>(n - 1)]);
        entries_[static_cast<size_t>(n)] = Float4(point.x, point.y, point.z, run);
    }
    return n;
}

void dvFastLaserContrail::render()
{
    // Only view 0 draws the trail, and only once per update that set the flag. A stopping laser
    // trail vanishes at once, unlike smoke, which goes on being drawn while it ages.
    if (renderer->currentView != 0 || paused || stopping || !updated)
        return;
    updated = false;
    ShaderProgram* const program = effects_manager.particleProgram;
    if (!particle_resources_ready())
        return;
    gpu::Effect& effect = *program->effect();
    // The destination is kept whole and light is added to it, so the order of the quads doesn't
    // matter and they need no sorting.
    push_effect_states(gpu::blend_src_color, gpu::blend_one);
    const DeviceAlphaTest alphaTest(false);
    const int n = fillEntries();
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    effect.set_vector_array("MotionPos", entries_[0].data(), n);
    effect.set_int("maxPositions", n - 2);
    // The length of the transform's row carries the model's scale into the size; an unscaled model
    // gives widthScale itself.
    effect.set_float("contrailSize", transform.getRow2().length() * widthScale);
    effect_set_matrix(effect, "proj_matrix", projection);
    effect_set_matrix(effect, "view_matrix", view);
    // The points are already in world space, so the world view matrix is just the view matrix.
    effect_set_matrix(effect, "world_view_matrix", view);
    program->setTechnique("LaserFlare");
    bind_effect_texture(flareTexture, 0);
    program->apply(0);
    draw_ascending(0, 1);
    program->end();
    // The ribbon needs at least four trail points besides the emitter; a shorter trail shows the
    // flare alone.
    if (n > 4) {
        effect.set_float("laserThickness", laserThickness);
        effect.set_float("maxLength", maxLength);
        program->setTechnique("LaserContrail");
        bind_effect_texture(beamTexture, 0);
        program->apply(0);
        for (int k = 0; k < laser_ribbon_turns; ++k) {
            // The same ribbon is drawn seven times at angles 0, π/7 and so on up to 6π/7, so it
            // has width from different sides. The angle changes after apply, so it must be
            // committed before each draw.
            effect.set_float("laserAngle", static_cast<float>(k) / laser_ribbon_turns * std::numbers::pi_v<float>);
            effect.commit_changes();
            draw_ascending(0, n - 2);
        }
        program->end();
    }
    pop_effect_states();
}

// Puts the emitter in entry 0 and the trail after it, newest first. Here w holds a point's age,
// not a distance as in the laser trail: laid at 9.5 with trailTime 12, it is 2.5.
int dvFastSmokeContrail::fillEntries()
{
    entries_[0] = Float4(emitterPosition.x, emitterPosition.y, emitterPosition.z, 1.0f);
    const int n = std::min(trail.size() + 1, static_cast<int>(entries_.size()));
    for (int i = 1; i < n; ++i) {
        const Float4& point = trail.at(i - 1);
        entries_[static_cast<size_t>(i)] = Float4(point.x, point.y, point.z, trailTime - point.w);
    }
    return n;
}

// Sets the effect up for the smoke body. drawHead overrides several of these values for the fire,
// so this must run before it.
void dvFastSmokeContrail::setBodyParameters(gpu::Effect& effect, int n) const
{
    dvMatrix view;
    dvMatrix projection;
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    const SceneLight& light = *SceneLight::instance();
    effect.set_int("maxPositions", n);
    effect_set_matrix(effect, "proj_matrix", projection);
    effect_set_matrix(effect, "view_matrix", view);
    effect_set_matrix(effect, "world_view_matrix", view);
    effect.set_float("maxlifespan", maxAge / 1.1f);
    effect.set_int("total", emittedCount);
    effect.set_float("alpha", alpha);
    effect.set_bool("planetary", planetary);
    effect.set_bool("randomVel", false);
    // The shader's contrailType is not the member of that name: it is 1 for the body and 0 for the
    // head.
    effect.set_int("contrailType", 1);
    effect.set_float("motionScale", 1.0f);
    effect.set_float_array("RandNums", randomNumbers, random_count);
    // Ambient light is doubled and capped at 1, so 0.3 becomes 0.6 and 0.7 becomes 1.
    effect_set_float4(effect, "tint", std::min(2.0f * light.ambient[0], 1.0f), std::min(2.0f * light.ambient[1], 1.0f),
        std::min(2.0f * light.ambient[2], 1.0f), 1.0f);
    effect.set_int("shade", shadeTexture >= 0 ? 1 : 0);
    const bool thick = contrailType >= 3 && contrailType <= 5;
    effect.set_float("startP", thick ? 0.06f : 0.0f);
    effect.set_float("contrailSize", thick ? 1.5f * contrailSize : contrailSize);
    effect.set_bool("disperse", contrailType == 1 || contrailType == 4);
}

// Drawn from the far end first when the trail runs towards the viewer, so the blending layers
// back to front.
bool dvFastSmokeContrail::drawnUpward(int n) const
{
    dvMatrix view;
    renderer->getViewMatrix(view);
    const dvVector up(0.0f, 1.0f, 0.0f);
    dvVector a = view.getRow0().cross(up);
    if (view.getRow2().dot(up) < 0.0f)
        a.z = -a.z;
    const Float4& newest = trail.at(0);
    // Entry n - 1 is trail point n - 2, the last one drawn. This needs n of at least 2, which
    // render ensures by leaving early for 2 or fewer.
    const Float4& oldest = trail.at(n - 2);
    dvVector b(oldest.x - newest.x, oldest.z - newest.z, oldest.y - newest.y);
    b.normalize();
    return a.dot(b) > 0.0f;
}

// Sends the entries in chunks of at most 100, with offsetPos giving the place of each chunk in the
// whole trail. For n = 250, drawing upward uses offsets 0, 100 and 200 with 100, 100 and 50
// entries. Drawing downward uses offsets 150, 50 and 0 with 100, 100 and 50, so the chunks
// themselves also run from the far end.
void dvFastSmokeContrail::drawBody(ShaderProgram& program, int n, bool upward)
{
    gpu::Effect& effect = *program.effect();
    for (int first = 0; first < n; first += chunk_entries) {
        const int count = std::min(chunk_entries, n - first);
        // Chunks are taken from the end when drawing downward.
        const int o = upward ? first : std::max(0, n - first - chunk_entries);
        const int c = upward ? count : n - first - o;
        effect.set_vector_array("ParticlePos", entries_[static_cast<size_t>(o)].data(), c);
        effect.set_int("offsetPos", o);
        effect.commit_changes();
        // Entry 0 is the emitter: it gets no quad of its own.
        if (upward)
            draw_ascending(o == 0 ? 1 : 0, o == 0 ? c - 1 : c);
        else
            draw_descending(c, o == 0 ? c - 1 : c);
    }
    // The head reads its entries from 0 and must not disperse, so both values are reset before it
    // is drawn.
    effect.set_int("offsetPos", 0);
    effect.set_bool("disperse", false);
}

void dvFastSmokeContrail::drawQuads(int quads, bool upward) const
{
    if (upward)
        draw_ascending(0, quads);
    else
        draw_descending(quads, quads);
}

// Draws the newest part of the trail again as fire, then sparks and a glow for some types. It runs
// inside the pass that render opened.
void dvFastSmokeContrail::drawHead(ShaderProgram& program, int n, bool upward)
{
    gpu::Effect& effect = *program.effect();
    program.setTechnique("SmokeContrail");
    const int m = std::min(n, fire_entries);
    float lifespan = 30.0f * spacing / 1.1f;
    if (samplingMode == 2) {
        // The lifespan is scaled to the share of the trail that 30 entries make up, times 1.5:
        // with 100 entries and maxAge 10 it is 4.5.
        lifespan = 30.0f / static_cast<float>(n) * maxAge * 1.5f;
        // Type 2 has no smoke body, and its fire must not outlast the age of the last entry drawn.
        if (contrailType == 2)
            lifespan = std::min(lifespan, entries_[static_cast<size_t>(m - 1)].w);
    }
    const float sizeScale = contrailType == 3 ? 0.5f : contrailType == 2 ? 0.9f : 1.3f;
    effect.set_float("maxlifespan", lifespan);
    effect.set_float("contrailSize", contrailSize * sizeScale);
    effect.set_int("maxPositions", m);
    effect.set_vector_array("ParticlePos", entries_[0].data(), m);
    effect.set_int("contrailType", 0);
    effect.set_float("startP", 0.0f);
    effect.set_float("motionScale", contrailType == 3 ? 0.1f : 1.0f);
    bind_effect_texture(fireTexture, 0);
    // With the destination factor at one the fire brightens what is behind it. The source factor
    // is still the alpha set in render.
    renderer->setState(RS_DESTBLEND, gpu::blend_one);
    renderer->applyRenderStates();
    effect.commit_changes();
    drawQuads(m, upward);
    if (contrailType == 2 || contrailType == 4) {
        const int s = std::min(n, spark_entries);
        effect.set_float("maxlifespan", entries_[static_cast<size_t>(s - 1)].w);
        effect.set_int("maxPositions", s);
        effect.set_vector_array("ParticlePos", entries_[0].data(), s);
        effect.set_bool("sparkify", true);
        effect.set_int("total", emittedCount + spark_entries);
        effect.commit_changes();
        drawQuads(s, upward);
        // The flag is cleared only after the sparks are drawn, so that later users of the effect
        // don't inherit it.
        effect.set_bool("sparkify", false);
    }
    if (contrailType == 2 && !smallSource) {
        // Glow is another technique, so the open pass is ended first. The pass begun here is
        // closed by the end call in render.
        program.end();
        renderer->setState(RS_SRCBLEND, gpu::blend_one);
        program.setTechnique("Glow");
        program.apply(0);
        drawQuads(std::min(n, glow_entries), upward);
    }
}

void dvFastSmokeContrail::render()
{
    // stopping is not tested here: the trail goes on being drawn until update sets finished.
    if (renderer->currentView != 0 || contrailType < 1 || contrailType > 5 || paused || finished || !updated)
        return;
    updated = false;
    const int n = fillEntries();
    ShaderProgram* const program = effects_manager.particleProgram;
    // At least two trail points are needed, since drawnUpward takes its direction from the newest
    // and the oldest.
    if (n <= 2 || !particle_resources_ready())
        return;
    gpu::Effect& effect = *program->effect();
    // This blending depends on drawing order, which is why the direction is worked out before
    // anything is drawn.
    push_effect_states(gpu::blend_src_alpha, gpu::blend_inv_src_alpha);
    const DeviceAlphaTest alphaTest(false);
    setBodyParameters(effect, n);
    program->setTechnique(contrailType == 3 && !styleFlag ? "SmokeContrailMissile" : "SmokeContrail");
    bind_effect_texture(shadeTexture, 1);
    bind_effect_texture(smokeTexture, 0);
    const bool upward = drawnUpward(n);
    program->apply(0);
    if (contrailType != 2)
        drawBody(*program, n, upward);
    // A stopping trail loses its fire at once and only its smoke lingers, so a type 2 trail then
    // shows nothing.
    if (contrailType >= 2 && !stopping)
        drawHead(*program, n, upward);
    program->end();
    // The laser trails use the same effect through effects_manager, so these values are put back
    // for whatever draws next.
    effect.set_float("motionScale", 1.0f);
    effect.set_int("contrailType", 1);
    effect.set_float("alpha", 1.0f);
    pop_effect_states();
}
