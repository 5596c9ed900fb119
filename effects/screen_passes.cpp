// The effects manager's post pass: the fast effects and beams of the frame, then the passes over
// the whole screen (hyperspace tunnel with glow, blur and flash, white and red flashes, the
// shields' distortion, the frozen and blended image of the planet transitions).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/power_of_two.h"
#include "core/recorded_calls.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

constexpr int tunnel_rings = 11;
constexpr int tunnel_columns = 31;
// The grid has 11 * 31 = 341 vertices and 2 * 10 * 30 = 600 triangles. The last column lies on the
// first one's angle but has its own vertices, so the texture's u can reach the end of its range at
// the seam.
constexpr int tunnel_vertex_count = tunnel_rings * tunnel_columns;
constexpr int tunnel_triangles = 2 * (tunnel_rings - 1) * (tunnel_columns - 1);
// Opacity along the tunnel: both ends fade out to nothing, so no hard edge shows where the
// geometry stops.
constexpr float tunnel_ring_alpha[tunnel_rings] = {0, 0.125f, 0.33f, 1, 1, 1, 1, 1, 0.33f, 0.125f, 0};
constexpr int hyperjump_flash_frames = 32;
constexpr int user_vertex_colour_tex2 = 2;

struct TunnelVertex {
    float x, y, z;
    uint32_t colour;
    float uA, vA, uB, vB;
};
// The vertices are handed over as a raw pointer, so the layout must stay unpadded: 12 bytes of
// position, 4 of colour and 16 of texture coordinates.
static_assert(sizeof(TunnelVertex) == 32);

// The tunnel's triangles are the same every frame.
struct TunnelIndices {
    uint16_t values[3 * tunnel_triangles];
    constexpr TunnelIndices() : values()
    {
        int n = 0;
        for (int r = 0; r + 1 < tunnel_rings; ++r) {
            for (int s = 0; s + 1 < tunnel_columns; ++s) {
                const int a = tunnel_columns * r + s;
                const int b = tunnel_columns * (r + 1) + s;
                // Two triangles per cell; the first cell has a = 0 and b = 31 and gives 0, 1, 32
                // and 32, 31, 0.
                const int quad[6] = {a, a + 1, b + 1, b + 1, b, a};
                for (const int i : quad)
                    values[n++] = static_cast<uint16_t>(i);
            }
        }
    }
};
constexpr TunnelIndices tunnel_indices;

int screen_quad()
{
    return ShaderMgr::instance()->quadBuffer;
}

void push_screen_states()
{
    // Each push here is matched by pop_screen_states, so a pass must reach that call on every path
    // after this one.
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
}

void pop_screen_states()
{
    for (const int state : {RS_CULLMODE, RS_ALPHABLENDENABLE, RS_ZENABLE})
        renderer->popState(state);
}

void clamp_sampler(int sampler, uint32_t mode)
{
    // The mode is set without a push, so it stays on the sampler after the pass; a pass that
    // depends on wrapping or clamping has to choose it itself.
    renderer->setSamplerState(sampler, gpu::samp_addressu, mode);
    renderer->setSamplerState(sampler, gpu::samp_addressv, mode);
}

// The time left of a flash over its length after counting down to now; 0 once it has run out.
float flash_share(ScreenFlashTimer& flash, uint64_t now)
{
    if (flash.remaining <= 0.0f)
        return 0.0f;
    // Only the time since the previous call is taken off, which is why last moves to now. A 250 ms
    // flash first asked after 100 ms has 150 left and returns 0.6.
    flash.remaining = std::max(0.0f, flash.remaining - static_cast<float>(now - flash.last));
    flash.last = now;
    return flash.duration > 0.0f ? flash.remaining / flash.duration : 0.0f;
}

}  // namespace

// The caller chooses the technique, textures and render states first; the quad is a strip of two
// triangles drawn between apply and end.
void EffectsManager::drawScreenQuad(ShaderProgram& program)
{
    program.apply(0);
    renderer->drawVertexBuffer(screen_quad(), 0, 2, gpu::pt_trianglestrip, true);
    program.end();
}

// The red, white and grey veils of the flashes and the hyperjump: the 2-D layer draws no
// full-screen overlays, so they are a screen quad of the colour here, its alpha at most 255.
void EffectsManager::drawOverlay(float red, float green, float blue, int alpha)
{
    gpu::Effect* const effect = program_effect(screenProgram);
    if (effect == nullptr || alpha <= 0)
        return;
    push_screen_states();
    // An overlay covers the whole screen whatever alpha test the scene left on.
    const DeviceAlphaTest noAlphaTest(false);
    // Set rather than pushed: push_screen_states has already saved this state, and
    // pop_screen_states restores it.
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    screenProgram->setTechnique("Overlay");
    effect_set_float4(*effect, "overlayColor", red, green, blue, static_cast<float>(std::min(alpha, 255)) / 255.0f);
    drawScreenQuad(*screenProgram);
    renderer->popState(RS_DESTBLEND);
    renderer->popState(RS_SRCBLEND);
    pop_screen_states();
}

void EffectsManager::setHyperjumpMatrix(const dvMatrix& matrix)
{
    // The matrix marks the jump as active for the coming postPass. With autoClearHyperjump on, it
    // has to be given again for each frame of the jump.
    hyperjumpMatrix = matrix;
    hyperjumpActive = true;
}

void EffectsManager::startWhiteFlash(float durationMs)
{
    // Starting a flash that is still running puts it back to full length.
    white_flash = {durationMs, durationMs, platform::effect_clock_ms()};
}

void EffectsManager::startRedFlash(float durationMs)
{
    red_flash = {durationMs, durationMs, platform::effect_clock_ms()};
}

void EffectsManager::startDamagePulse(float strength)
{
    constexpr float damage_flash_ms = 250.0f;
    // The strength only reaches the recorded call; the flash has the same length whatever its
    // value.
    record_call({.what = "damage_pulse", .amount = static_cast<int>(strength)});
    startRedFlash(damage_flash_ms);
}

// Runs the frame's passes in a fixed order. The effects and beams come first so that the later
// screen copies contain them, and the flashes precede the distortion and transition, which
// therefore work on the already tinted screen.
void EffectsManager::postPass()
{
    frame();
    drawBeams(false);
    const uint64_t now = platform::effect_clock_ms();
    // Without this the first frame's step would be the whole clock value; now it is 0.
    if (pass_base_time == 0)
        pass_base_time = now;
    pass_time = now;
    if (gpu::Effect* const effect = program_effect(screenProgram)) {
        // The scale is the screen's share of its size rounded up to a power of two: 800 by 600
        // against 1024 by 1024 gives about 0.78 and 0.59. The offset is half a texel of that
        // larger size.
        const auto width = static_cast<float>(next_power_of_two(static_cast<uint32_t>(renderer->screenWidth())));
        const auto height = static_cast<float>(next_power_of_two(static_cast<uint32_t>(renderer->screenHeight())));
        effect_set_float4(*effect, "ScOff", -0.5f / width, -0.5f / height, 0.0f, 0.0f);
        effect_set_float4(*effect, "ScScale", static_cast<float>(renderer->screenWidth()) / width,
            static_cast<float>(renderer->screenHeight()) / height, 0.0f, 0.0f);
    }
    if (hyperjumpActive) {
        drawTunnel();
        // Has to follow drawTunnel, which renders the glow texture that the blur reads.
        blurScreen(1.0f);
    }
    // Moved on only after the tunnel has been drawn, because its scrolling uses the difference
    // between the two times.
    pass_base_time = pass_time;
    // A change in either direction starts the flash, so both entering and leaving the jump show
    // it.
    if (hyperjumpActive != hyperjump_was_active && hyperspaceEffects)
        hyperjump_flash_count = hyperjump_flash_frames;
    hyperjump_was_active = hyperjumpActive;
    if (hyperjump_flash_count > 0) {
        // The count falls from 32 to 1, so the veil goes from white (256, capped at 255) down to 8
        // of 255 in steps of 8, while its opacity stays at about one half.
        const float grey = static_cast<float>(std::min(hyperjump_flash_count * 8, 255)) / 255.0f;
        drawOverlay(grey, grey, grey, 127);
        --hyperjump_flash_count;
    }
    // Cleared after hyperjump_was_active has been saved, so a frame without a new matrix is seen
    // as the end of the jump.
    if (autoClearHyperjump)
        hyperjumpActive = false;
    drawFlashes(now);
    drawDistortion();
    drawTransitionImage();
}

void EffectsManager::drawFlashes(uint64_t now)
{
    const float white = flash_share(white_flash, now);
    // Fully opaque for the first half of its time, then a linear fade: a share of 0.25 gives alpha
    // 128.
    if (white > 0.0f)
        drawOverlay(1.0f, 1.0f, 1.0f, white > 0.5f ? 255 : static_cast<int>(white * 512.0f));
    const float red = flash_share(red_flash, now);
    // Red has no opaque phase and fades from the start; a share of 0.6 gives alpha 153.
    if (red > 0.0f)
        drawOverlay(1.0f, 0.0f, 0.0f, static_cast<int>(red * 255.0f));
}

void EffectsManager::drawDistortion()
{
    gpu::Effect* const effect = program_effect(screenProgram);
    // The requests act as a flag: one or many give a single pass over the screen.
    if (distortionRequests > 0 && effect != nullptr && screenCopyTarget >= 0) {
        // The shader reads the picture it is about to overwrite, so it works from a copy.
        renderer->copyScreenToTexture(screenCopyTarget, 0, 0, 0, 0, -1, -1);
        screenProgram->setTechnique("TCOffset");
        clamp_sampler(1, gpu::taddress_wrap);
        bind_effect_texture(screenCopyTarget, 0);
        bind_effect_texture(distortionTexture, 1);
        bind_effect_texture(auxTarget, 2);
        push_screen_states();
        effect->set_float("t", static_cast<float>(platform::effect_clock_ms()) * 0.001f);
        drawScreenQuad(*screenProgram);
        pop_screen_states();
    }
    // Reset even when the pass could not run, so old requests do not carry over into a later
    // frame.
    distortionRequests = 0;
}

void EffectsManager::drawTransitionImage()
{
    // A negative frame number means that no transition is running.
    if (screenBlurFrame < 0 || program_effect(screenProgram) == nullptr || screenTarget < 0)
        return;
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    if (screenBlurFrame == 0) {
        // The first frame stores the screen as it is, and this becomes the base of the following
        // blends.
        renderer->copyScreenToTexture(screenTarget, 0, 0, 0, 0, -1, -1);
    } else {
        // Later frames blend the current screen through FSBlur over the kept image. The screen
        // goes into a second texture first, because screenTarget is the target being drawn to.
        renderer->copyScreenToTexture(screenCopyTarget, 0, 0, 0, 0, -1, -1);
        renderer->setRenderTargetTexture(screenTarget, true);
        bind_effect_texture(screenCopyTarget, 0);
        screenProgram->setTechnique("FSBlur");
        drawScreenQuad(*screenProgram);
        renderer->restoreRenderTarget();
    }
    // The kept image replaces the screen outright, so the blending used to build it is turned off.
    renderer->setState(RS_ALPHABLENDENABLE, 0);
    screenProgram->setTechnique("Blit");
    bind_effect_texture(screenTarget, 0);
    drawScreenQuad(*screenProgram);
    for (const int state : {RS_CULLMODE, RS_SRCBLEND, RS_DESTBLEND, RS_ALPHABLENDENABLE, RS_ZENABLE})
        renderer->popState(state);
    // Leaving 0 sends the next frames into the blending branch instead of taking a new first
    // image.
    ++screenBlurFrame;
}

void EffectsManager::blurScreen(float factor)
{
    gpu::Effect* const effect = program_effect(screenProgram);
    if (effect == nullptr || screenCopyTarget < 0)
        return;
    renderer->copyScreenToTexture(screenCopyTarget, 0, 0, 0, 0, -1, -1);
    // The reduced copy is made from the fresh full-size one, so the order of these two calls
    // matters.
    renderer->stretchTexture(quarterTarget, screenCopyTarget);
    screenProgram->setTechnique("Blur");
    bind_effect_texture(screenCopyTarget, 0);
    bind_effect_texture(quarterTarget, 1);
    bind_effect_texture(glowTarget, 2);
    push_screen_states();
    // A step of four pixels at factor 1, as a share of the screen: 4 / 800 = 0.005 across.
    effect->set_float("blurStepX", 4.0f * factor / static_cast<float>(renderer->screenWidth()));
    effect->set_float("blurStepY", 4.0f * factor / static_cast<float>(renderer->screenHeight()));
    clamp_sampler(1, gpu::taddress_clamp);
    drawScreenQuad(*screenProgram);
    pop_screen_states();
}

void EffectsManager::drawTunnel()
{
    dvMatrix jump = hyperjumpMatrix;
    // Both translations are removed so that the tunnel stays centred on the viewer and only turns
    // with the view and the jump.
    jump.clearTranslation();
    dvMatrix view;
    renderer->getViewMatrix(view);
    view.clearTranslation();
    const dvMatrix tunnelView = view * jump;
    // Radii 7, 6 and 5 from the outside in. Layer 0 has to be last, because its glow pass switches
    // off blending and borrows the render target.
    for (int layer = 2; layer >= 0; --layer)
        drawTunnelLayer(layer, tunnelView);
}

void EffectsManager::drawTunnelLayer(int layer, const dvMatrix& tunnelView)
{
    TunnelVertex vertices[tunnel_vertex_count];
    const float radius = static_cast<float>(layer + 5);
    const float k = static_cast<float>(layer + 1) * 0.25f;
    // Each layer's texture starts a quarter further on, so the layers do not show the same pattern
    // on top of each other.
    const float shift = 0.25f * static_cast<float>(layer);
    const auto step = static_cast<uint32_t>(pass_time - pass_base_time);
    for (int r = 0; r < tunnel_rings; ++r) {
        // The ring's opacity goes into the top byte over white: 0.125 * 255 is cut to 31, giving
        // 0x1FFFFFFF.
        const uint32_t colour = static_cast<uint32_t>(tunnel_ring_alpha[r] * 255.0f) << 24 | 0x00FFFFFFu;
        for (int s = 0; s < tunnel_columns; ++s) {
            const float a = static_cast<float>(s) * 2.0f * std::numbers::pi_v<float> / 30.0f;
            tunnel_scroll_ms += step;
            const float t = static_cast<float>(tunnel_scroll_ms) / 1000.0f;
            const float u = static_cast<float>(s) / 30.0f + shift;
            const float v = static_cast<float>(r) / 11.0f + shift;
            // Ring 5 lies at z = 0 and the ends at -75 and 75. The first coordinate set scrolls
            // along the tunnel twenty times as fast as the second, which drifts in both
            // directions.
            vertices[tunnel_columns * r + s] = {std::cos(a) * radius, std::sin(a) * radius,
                static_cast<float>(r - 5) * 15.0f, colour, u, v + t * 0.0025f * k, u + t * 0.000125f * k,
                v + t * 0.000125f * k};
        }
    }
    bind_effect_texture(hspaceTexture, 0);
    bind_effect_texture(hspaceTexture, 1);
    dvMatrix projection;
    renderer->getProjectionMatrix(projection);
    renderer->pushWorld();
    renderer->identityWorld();
    renderer->pushView();
    renderer->setViewMatrix(tunnelView);
    renderer->pushProjection();
    renderer->setProjectionMatrix(projection);
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    // Additive blending weighted by alpha, so the layers brighten one another and the faded rings
    // add nothing.
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    renderer->applyRenderStates();
    const DeviceAlphaTest alphaTest(false);
    renderer->setPixelShader(-1);
    // Colour comes from the texture alone and alpha from the vertex, which is how the ring
    // opacities take effect.
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    clamp_sampler(0, gpu::taddress_wrap);
    clamp_sampler(1, gpu::taddress_wrap);
    // With the effects off nothing is drawn, yet the states and matrices still have to be popped
    // below.
    if (hyperspaceEffects) {
        renderer->drawIndexedUserPrimitives(vertices, user_vertex_colour_tex2, tunnel_vertex_count,
            tunnel_indices.values, tunnel_triangles, gpu::pt_trianglelist, false);
        if (layer == 0)
            drawTunnelGlow(vertices, tunnelView, projection);
    }
    for (const int state : {RS_ZENABLE, RS_ALPHABLENDENABLE, RS_ZWRITEENABLE, RS_CULLMODE, RS_SRCBLEND, RS_DESTBLEND})
        renderer->popState(state);
    renderer->popProjection();
    renderer->popView();
    renderer->popWorld();
}

// Draws the innermost layer again into glowTarget, using the matrices already computed by the
// caller, for blurScreen to read later in the frame.
void EffectsManager::drawTunnelGlow(const void* vertices, const dvMatrix& tunnelView, const dvMatrix& projection)
{
    gpu::Effect* const effect = program_effect(tunnelProgram);
    if (effect == nullptr || glowTarget < 0)
        return;
    // The caller pushed this state and pops it on return, so a plain set is enough here.
    renderer->setState(RS_ALPHABLENDENABLE, 0);
    renderer->setRenderTargetTexture(glowTarget, true);
    renderer->clear(1);
    effect_set_matrix(*effect, "hjMatrix", tunnelView);
    effect_set_matrix(*effect, "viewProjMatrix", projection);
    tunnelProgram->setTechnique("BlurFactor");
    tunnelProgram->apply(0);
    renderer->drawIndexedUserPrimitives(vertices, user_vertex_colour_tex2, tunnel_vertex_count, tunnel_indices.values,
        tunnel_triangles, gpu::pt_trianglelist, true);
    tunnelProgram->end();
    renderer->restoreRenderTarget();
}
