// The sun's glow and its eight lens flares, faded by how much of the glow the last frame showed.
#include <algorithm>
#include <cstdint>

#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/scene_light.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

constexpr float sun_distance = 2000000.0f;
constexpr float full_sun_share = 0.065f;

struct Flare {
    float position;
    float size;
    // Negative parts take away from the sun's colour. The fourth is added to 1, so the 1.0 in the
    // table reaches the shader as 2.
    float colour[4];  // added to the sun's colour
};
constexpr Flare flares[] = {
    {1.2f, 0.7f, {0.0f, 0.1f, 0.1f, 1.0f}},
    {1.0f, 1.4f, {0.0f, 0.0f, 0.0f, 1.0f}},
    {0.7f, 0.3f, {0.3f, 0.2f, -0.3f, 1.0f}},
    {0.6f, 0.5f, {0.1f, 0.1f, 0.1f, 1.0f}},
    {0.2f, 0.25f, {-0.2f, -0.2f, 0.3f, 1.0f}},
    {-0.3f, 0.3f, {0.0f, 0.1f, 0.1f, 1.0f}},
    {-0.6f, 0.8f, {0.2f, -0.3f, 0.3f, 1.0f}},
    {-1.0f, 0.3f, {0.2f, 0.2f, -0.3f, 1.0f}},
};

// The cached states the glow, the flares and the streaks share.
void push_glow_states()
{
    // Both blend factors are one, so colours simply add up. Depth is tested but not written: the
    // scene can hide the glow, and the glow hides nothing drawn later.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    renderer->pushState(RS_SRCBLEND, gpu::blend_one);
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 0);
}

void pop_glow_states()
{
    // Must name the same six states that push_glow_states pushes, or a state would stay changed
    // after the draw.
    for (const int state : {RS_ZWRITEENABLE, RS_DESTBLEND, RS_SRCBLEND, RS_CULLMODE, RS_ZENABLE, RS_ALPHABLENDENABLE})
        renderer->popState(state);
}

void draw_particle_quad()
{
    renderer->drawIndexed(effects_manager.particleVertexBuffer, 0, 4, effects_manager.particleIndexBuffer, 0, 2,
        gpu::pt_trianglelist, 0);
}

}  // namespace

// The share of the screen the glow covered at the last answer, read without waiting: a query
// not answered yet keeps the answer before it, and without a query the sun counts as fully seen.
float EffectsManager::sunVisibility(uint32_t screenPixels)
{
    if (sunQuery == nullptr)
        return 1.0f;
    uint32_t pixels = 0;
    // The flag is tested first, so a query that was never issued is not asked for its result.
    if (sunQueryIssued && sunQuery->get_data(&pixels, sizeof pixels, 0) == gpu::ok)
        sunVisiblePixels = pixels;
    // At 1920 by 1080 the full share is 134784 pixels, so 67392 visible ones give 0.5. A larger
    // glow is cut to 1.
    return std::min(1.0f, static_cast<float>(sunVisiblePixels) / (static_cast<float>(screenPixels) * full_sun_share));
}

// Draws the glow inside an occlusion query and then the flares, whose strength comes from an
// earlier query. The camera is taken by value because its translation is cleared here.
void EffectsManager::drawSunFlares(dvMatrix camera)
{
    gpu::Effect* const effect = program_effect(flareProgram);
    if (effect == nullptr || particleVertexBuffer < 0)
        return;
    dvMatrix projection;
    renderer->getProjectionMatrix(projection);
    const SceneLight& light = *SceneLight::instance();
    const dvVector sun = dvVector(light.x, light.y, light.z) * sun_distance;
    // Without the translation the sun keeps its direction however far the camera travels.
    camera.clearTranslation();
    dvVector clip = (projection * camera).transform(sun);
    // A negative w means the sun is behind the camera. No query is issued then, so the last count
    // stays until the sun is in front again.
    if (clip.w < 0.0f)
        return;
    clip.x /= clip.w;
    clip.y /= clip.w;
    clip.z /= clip.w;
    // Made at the first draw that needs it. The cast to GfxD3D is valid only because isDirect3D
    // was asked first.
    if (sunQuery == nullptr && renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->create_query(gpu::query_occlusion, &sunQuery);
    // Read before the query is begun again below, so the flares follow the glow with a delay of at
    // least one draw.
    const float visibility = sunVisibility(static_cast<uint32_t>(renderer->screenWidth() * renderer->screenHeight()));
    push_glow_states();
    effect_set_point(*effect, "sundir", clip, 1.0f);
    effect_set_float4(*effect, "flareClr", light.colour[0], light.colour[1], light.colour[2], 1.0f);
    flareProgram->setTechnique("SunFlare");
    // Only the glow's quad is drawn between begin and end, so the count holds its pixels alone.
    if (sunQuery != nullptr)
        sunQuery->issue(gpu::issue_begin);
    flareProgram->apply(0);
    bind_effect_texture(sunFlareTexture, 0);
    draw_particle_quad();
    flareProgram->end();
    if (sunQuery != nullptr) {
        sunQuery->issue(gpu::issue_end);
        sunQueryIssued = true;
    }
    // The flares lie over the whole scene, so the depth test is off for them; pop_glow_states
    // brings the earlier setting back.
    renderer->setState(RS_ZENABLE, 0);
    if (visibility > 0.0f) {
        effect->set_float("alpha", visibility * 0.5f);
        flareProgram->setTechnique("Flares");
        flareProgram->apply(0);
        for (const Flare& flare : flares) {
            effect->set_float("flarePos", flare.position);
            effect->set_float("flareSz", flare.size);
            effect_set_float4(*effect, "flareClr", light.colour[0] + flare.colour[0], light.colour[1] + flare.colour[1],
                light.colour[2] + flare.colour[2], 1.0f + flare.colour[3]);
            // The program is already applied, so the new values reach the device only through this
            // call. Without it the flares would be drawn with stale values.
            effect->commit_changes();
            draw_particle_quad();
        }
        flareProgram->end();
    }
    pop_glow_states();
}

// Draws one quad for each star, stretched by the shader from the speed it is given. The array must
// hold at least count points; a count of zero draws none.
void EffectsManager::drawStarStreaks(const dvVector& velocity, const dvVector* stars, int count)
{
    constexpr float streak_speed_limit = 1500.0f;
    gpu::Effect* const effect = program_effect(flareProgram);
    if (effect == nullptr || particleVertexBuffer < 0 || stars == nullptr)
        return;
    dvMatrix projection;
    dvMatrix view;
    renderer->getProjectionMatrix(projection);
    renderer->getViewMatrix(view);
    // Only the camera's rotation counts, so the stars do not shift as it moves.
    view.clearTranslation();
    flareProgram->setTechnique("Streak");
    // Despite its name this parameter gets projection and view multiplied together; the next one
    // gets the view alone.
    effect_set_matrix(*effect, "proj_Matrix", projection * view);
    effect_set_matrix(*effect, "view_Matrix", view);
    dvVector speed = velocity * 0.5f;
    // The limit applies to the halved speed: a velocity of 4000 becomes 2000 and is cut to 1500,
    // so anything above 3000 looks the same. The test also keeps a zero length out of the
    // division.
    if (speed.length() > streak_speed_limit)
        speed *= streak_speed_limit / speed.length();
    effect_set_float4(*effect, "viewSpeed", speed.x, speed.y, speed.z, speed.w);
    push_glow_states();
    // Applied once for all the stars, since only starPos changes between the quads.
    flareProgram->apply(0);
    for (int i = 0; i < count; ++i) {
        effect_set_point(*effect, "starPos", stars[i], 1.0f);
        effect->commit_changes();
        draw_particle_quad();
    }
    flareProgram->end();
    pop_glow_states();
}
