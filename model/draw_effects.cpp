/*
 * Runs the timed effects of a model tree: hyperjump, cloaking, beaming and decay. setEffect stores
 * the mode and clock on every node, runEffectTiming moves the effect on and writes its progress
 * into the alpha of a 256-texel ramp texture, and drawEffectPass draws the mesh with that ramp.
 * The ramp belongs to the root and is shared by the tree. setEffectCoordinates gives the vertices
 * the second texture coordinates that look it up, so they must be in place before the ramp can
 * sweep along the model.
 */
#include "model/draw_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

#include "core/random.h"
#include "effects/effects_manager.h"
#include "effects/shader_particles.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/timer.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

// The effects take the time through this pointer, so another clock can be put in its place. Times
// are unsigned milliseconds, so a difference stays right when the counter wraps.
uint32_t (*model_effect_clock)() = platform::system_time_ms;
// Level of the ramp filled last, for whichever model. drawHyperjump reads it, so a model's timing
// has to run before its drawing with no other ramp filled in between.
int last_ramp_level = 0;
int alpha_ramp_count = 0;

namespace {

constexpr int alpha_ramp_texels = 256;

// A soft edge ten texels wide below `level`. At level 100, texels up to 90 get 255, texel 95 gets
// 127, and those from 100 on get 0. Reversed, the two sides change places: 0 up to 90 and 255 from
// 100 on.
uint8_t ramp_alpha(int i, int level, bool reversed)
{
    if (!reversed) {
        if (i > level)
            return 0;
        if (i < level - 10)
            return 255;
        return static_cast<uint8_t>(std::max(0.0f, static_cast<float>(level - i) * 255.0f * 0.1f));
    }
    if (i > level)
        return 255;
    if (i < level - 10)
        return 0;
    return static_cast<uint8_t>(std::max(0.0f, 255.0f - static_cast<float>(level - i) * 255.0f * 0.1f));
}

// Writes each of the 256 texels of the locked ramp: alpha(i) into an A8R8G8B8 texel, the high
// byte 0xFF or 0 by opaque(i) into an A1R5G5B5 one.
template <class Alpha, class Opaque>
void write_ramp(int texture, Alpha alpha, Opaque opaque)
{
    if (renderer == nullptr)
        return;
    int format = 0;
    // The ramp is one texel high, so the pitch is asked for but not needed.
    int pitch = 0;
    auto* const texels = static_cast<uint8_t*>(renderer->lockTexture(texture, &format, &pitch));
    if (texels == nullptr)
        return;
    for (int i = 0; i < alpha_ramp_texels; ++i) {
        // Only the byte that holds the alpha is written: the last of four, or the upper of two. A
        // texture of another format is left as it is.
        if (format == gpu::fmt_a8r8g8b8)
            texels[i * 4 + 3] = alpha(i);
        else if (format == gpu::fmt_a1r5g5b5)
            texels[i * 2 + 1] = opaque(i) ? 0xFF : 0;
    }
    renderer->unlockTexture(texture, 0);
}

}  // namespace

float effect_seconds(uint32_t milliseconds)
{
    return static_cast<float>(milliseconds) / 1000.0f;
}

int alpha_ramp_level(float t, float d)
{
    // Falls from 255 at the start to 0 at t = d. With d = 2 and t = 0.5 it is 191.25, cut to 191.
    // The clamp holds it at 0 once the duration is over.
    const float level = -255.0f / d * t + 255.0f;
    return static_cast<int>(std::clamp(level, 0.0f, 255.0f));
}

void fill_alpha_ramp(int texture, int level, bool reversed)
{
    // Stored even when there is no renderer and nothing is written to the texture.
    last_ramp_level = level;
    write_ramp(
        texture, [=](int i) { return ramp_alpha(i, level, reversed); },
        [=](int i) { return reversed ? i > level : i <= level; });
}

void fill_alpha_uniform(int texture, float fraction)
{
    // A fraction of 0.5 gives 127. In the one-bit format anything above 0 counts as opaque, so a
    // fade shows there only as on or off.
    const auto a = static_cast<uint8_t>(std::clamp(fraction, 0.0f, 1.0f) * 255.0f);
    write_ramp(
        texture, [a](int) { return a; }, [a](int) { return a > 0; });
}

const dvModel& dvModel::treeRoot() const
{
    const dvModel* root = this;
    while (root->parent != nullptr)
        root = root->parent;
    return *root;
}

// Climbs to the root, which makes the texture at the first request. A negative handle means not
// made yet, and that is what comes back while there is no renderer.
int dvModel::alphaRamp()
{
    if (parent != nullptr)
        return parent->alphaRamp();
    if (alphaRampTexture < 0 && renderer != nullptr) {
        char rampName[48];
        std::snprintf(rampName, sizeof rampName, "Alpha Channel Effect %d", alpha_ramp_count++);
        alphaRampTexture = renderer->createTexture(alpha_ramp_texels, 1, rampName, gpu::fmt_a8r8g8b8, 0);
    }
    return alphaRampTexture;
}

// Sets the children first, then this node; each node keeps its own copy of the mode, clock and
// phase. Phase 0 is idle, 1 or 2 is a fade waiting for its first step, and advanceFade adds 16
// once it runs. A null texture name is stored as an empty one.
void dvModel::setEffect(int mode, float strength, int count, const char* texture, bool direction, bool yAxis,
                        const void* /*program*/)
{
    for (int i = 0; i < childCount; ++i)
        children[i]->setEffect(mode, strength, count, texture, direction, yAxis, nullptr);
    effectMode = mode;
    effectFlags = (direction ? effect_reversed : 0u) | (yAxis ? effect_y_axis : 0u);
    effectStrength = strength;
    effectCount = count;
    effect_texture_ = texture != nullptr ? texture : "";
    const uint32_t now = model_effect_clock();
    switch (mode) {
    case 0:
        effectHold = false;
        effectPhase = 0;
        break;
    case 1:
        effectStart = now;
        effectHold = false;
        break;
    case 2:
    case 3:
        effectStart = now;
        effectHold = false;
        // Mode 2, cloaking, gets phase 1 and mode 3, uncloaking, gets phase 2; advanceFade fills
        // the ramp reversed for phase 2.
        effectPhase = mode - 1;
        break;
    case 4:
    case 5:
    case 6:
        // Held until the tree is next drawn, so the clock starts when the model is first seen.
        effectStart = 0;
        effectHold = true;
        effectPhase = mode == 4 ? 2 : 1;
        break;
    default:
        break;
    }
}

// The progress calculations divide by this value, so it must not be 0 while an effect runs.
void dvModel::setEffectDuration(float seconds)
{
    for (int i = 0; i < childCount; ++i)
        children[i]->setEffectDuration(seconds);
    effectDuration = seconds;
}

// Started at 5000 and asked at 6500 with a duration of 3 seconds, this gives 0.5. It is not
// clamped and goes past 1 when the time is over.
float dvModel::effectProgress() const
{
    if (effectHold)
        return 0.0f;
    return effect_seconds(model_effect_clock() - effectStart) / effectDuration;
}

// Number of nodes switched on across all models; electrify keeps it up to date.
int dvModel::electrifiedNodes_ = 0;

void dvModel::electrify(bool on)
{
    // A node switched on sets its bolts up afresh at its next electricity pass.
    if (on && !electricity)
        electricityState = -1;
    electricity = on;
    // Compared with what was last counted, so repeating the same call does not count a node twice.
    if (on != electrifiedCounted_)
        electrifiedNodes_ += on ? 1 : -1;
    electrifiedCounted_ = on;
}

void dvModel::electrifyTree(bool on)
{
    electrify(on);
    for (int i = 0; i < childCount; ++i)
        children[i]->setElectricityTree(on);
}

void dvModel::setEffectActive(bool on)
{
    effectActive = on;
    for (int i = 0; i < childCount; ++i)
        children[i]->setEffectActive(on);
}

// Works on this node alone. Each call with true starts another particle effect and a full
// countdown; advanceFade makes that call once, at the first step of beaming.
void dvModel::setTransporterEffect(bool on)
{
    transporterOn = on;
    transporterTime = on ? transporter_seconds : 0.0f;
    if (!on)
        return;
    runEffect(new (std::nothrow) dvFastTransporterFX(this));
    // transporterLevel measures from this time, so its first step does not include the time before
    // the effect began.
    transporterLastTime = model_effect_clock();
}

// One step of the node's effect. Mode 1 only refills the ramp and has no phases. In the others a
// fade runs while t is below the duration and is closed by endFade once t is above it. After
// endFade the phase is back at 1 or 2 with the time used up, so neither branch is taken until
// another mode is set.
void dvModel::runEffectTiming(uint32_t now)
{
    float t = effect_seconds(now - effectStart);
    const float d = effectDuration;
    const auto restartHeldClock = [&] {
        if (!effectHold)
            return;
        // A held effect has a start time of 0, which makes the t worked out above meaningless. It
        // is set to 0 together with the clock so that this step is the first.
        t = 0.0f;
        effectStart = now;
        effectHold = false;
    };
    if (effectMode == 1) {
        const int ramp = alphaRamp();
        restartHeldClock();
        fill_alpha_ramp(ramp, alpha_ramp_level(t, d), (effectFlags & effect_reversed) != 0);
        return;
    }
    if (effectPhase == 0 && effectMode != 2 && effectMode != 4 && effectMode != 5)
        return;
    restartHeldClock();
    if (effectPhase != 0 && t < d)
        advanceFade(now, t, d);
    else if (t > d && effectPhase > 16 && (electricity || effectActive || transporterOn))
        endFade();
}

void dvModel::advanceFade(uint32_t now, float t, float d)
{
    const bool beaming = effectMode == 4 || effectMode == 5;
    // First step of a fade: the clock restarts and the phase becomes 17 or 18, so this block runs
    // once for each setEffect.
    if (effectPhase == 1 || effectPhase == 2) {
        effectStart = now;
        effectHold = false;
        effectPhase += 16;
        if (beaming)
            setTransporterEffect(true);
        else if (effectMode != 6)
            setEffectActive(true);
    }
    const int ramp = alphaRamp();
    if (effectMode == 2 || effectMode == 3) {
        setElectricityTree(true);
        // The low four bits still hold the original 1 or 2 after 16 is added. As the level falls,
        // cloaking shrinks the opaque part of the ramp, while uncloaking, reversed, lets it grow.
        if ((effectPhase & 15) == 1 || (effectPhase & 15) == 2)
            fill_alpha_ramp(ramp, alpha_ramp_level(t, d), (effectPhase & 15) == 2);
        return;
    }
    const float f = t / d;
    // Beaming and decay fade the whole model evenly. A quarter of the way through, mode 5 writes
    // 0.75 (alpha 191), while modes 4 and 6 write 0.25 (alpha 63).
    fill_alpha_uniform(ramp, effectMode == 5 ? 1.0f - f : f);
}

void dvModel::endFade()
{
    if (effectMode == 4 || effectMode == 5) {
        setTransporterEffect(false);
    } else if (effectMode == 6) {
        transporterOn = false;
    } else {
        setEffectActive(false);
        setElectricityTree(false);
    }
    // Taking the 16 away again fails the phase test in runEffectTiming, so an ended fade is not
    // ended a second time.
    effectPhase &= 15;
    // Uncloaking and beaming down end by themselves; the others stay until the object code
    // sets another mode.
    if (effectMode == 3 || effectMode == 4)
        setEffect(0, 100.0f, 100, "particle_silver.tga", true, false, nullptr);
}

// Each call uses up the time since the one before, so the result depends on being called as the
// effect is drawn. The value falls from 1 to 0, or rises from 0 to 1 in mode 5.
float dvModel::transporterLevel()
{
    const uint32_t now = model_effect_clock();
    const float dt = static_cast<float>(now - transporterLastTime) / 1000.0f;
    transporterLastTime = now;
    transporterTime = std::max(0.0f, transporterTime - dt);
    const float p = transporterTime / transporter_seconds;
    return std::clamp(effectMode == 5 ? 1.0f - p : p, 0.0f, 1.0f);
}

void dvModel::drawEffectPass(float t, bool lit)
{
    const dvModel& root = treeRoot();
    // The device is reached only through the Direct3D renderer; with another one it stays null and
    // the steps that need it are skipped.
    auto* const gfx = renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer) : nullptr;
    gpu::Device* const device = gfx != nullptr ? gfx->device : nullptr;
    renderer->setTexture(alphaRamp(), 0);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    // Stage 0 looks the ramp up with the second coordinate set, the one setEffectCoordinates
    // writes. It is put back to set 0 at the end.
    renderer->setTextureStageState(0, gpu::tss_texcoordindex, 1);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    // One and zero replace what is behind, so nothing is mixed. The mesh disappears through the
    // alpha test instead, which passes only pixels whose ramp alpha is above 0.
    renderer->pushState(RS_SRCBLEND, gpu::blend_one);
    renderer->pushState(RS_DESTBLEND, gpu::blend_zero);
    if (device != nullptr) {
        device->set_render_state(gpu::rs_alphatestenable, 1);
        device->set_render_state(gpu::rs_alpharef, 0);
        device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    }
    const float f = t / effectDuration;
    if (effectMode == 6) {
        mesh->drawDecay(f);
    } else if (effectMode == 4 || effectMode == 5) {
        // Only a skinned tree shows beaming; any other draws nothing in these modes.
        if (root.skinned)
            mesh->drawTransport(transporterLevel());
    } else if (effectMode == 2 || effectMode == 3) {
        // The amount runs from 1 down to 0 while cloaking and from 0 up to 1 while uncloaking.
        mesh->drawCloak(effectMode == 2 ? 1.0f - f : f);
    } else if (effectMode == 1 && (gfx == nullptr || gfx->pixelShadersEnabled)) {
        drawHyperjump(lit);
    } else {
        mesh->drawUnlit();
    }
    if (device != nullptr)
        device->set_render_state(gpu::rs_alphatestenable, 0);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_SRCBLEND);
    renderer->popState(RS_DESTBLEND);
    renderer->setTextureStageState(0, gpu::tss_texcoordindex, 0);
    if (device != nullptr) {
        device->set_render_state(gpu::rs_stencilfunc, gpu::cmp_equal);
        device->set_render_state(gpu::rs_stencilfail, gpu::stencilop_keep);
    }
}

// The square grows until the middle of the jump's last part and shrinks again while its alpha
// drops throughout. At c = 15 the side is 800 and the alpha 128; at c = 31 both have reached 0.
// The corners differ only in x and y, so the square faces the viewer when the centre is given in
// view space.
void hyperjump_flare_corners(float cx, float cy, float cz, int c, float slice, FlareVertex out[4])
{
    const float size = 800.0f * std::sin(static_cast<float>(c + 1) / 32.0f * std::numbers::pi_v<float>);
    // Rounded to the nearest, a half to the even neighbour.
    const auto alpha = static_cast<uint32_t>(std::nearbyint(255.0f * (1.0f - static_cast<float>(c + 1) / 32.0f)));
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const float texels[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        out[i] = {cx + corners[i][0] * size, cy + corners[i][1] * size, cz, alpha << 24 | 0xFFFFFFu, texels[i][0],
            texels[i][1], slice};
}

void dvModel::drawHyperjump(bool lit)
{
    const bool reversed = (effectFlags & effect_reversed) != 0;
    if (ShaderProgram* const program = effects_manager.hyperjumpShipProgram; program != nullptr && program->effect() != nullptr)
        program->effect()->set_bool("direction", reversed);
    // The level falls from 255 to 0, so the hyperjump look starts below 63 and the flare below 31.
    // At level 20, a is 43 and c is 11.
    const int a = std::max(0, 63 - last_ramp_level);
    const int c = std::max(0, 31 - last_ramp_level);
    // A reversed jump uses the hyperjump drawing from the start, even at strength 0; a forward one
    // is drawn normally until its level is low enough.
    if (a > 0 || reversed)
        mesh->drawHyperjump(static_cast<float>(a) / 64.0f);
    else if (phenomenon == nullptr)
        mesh->drawLit(lit, true, queuedLook());
    if (c > 0)
        draw_hyperjump_flare(c);
}

void draw_hyperjump_flare(int c)
{
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device;
    dvMatrix world;
    dvMatrix view;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    dvVector centre(0.0f, 0.0f, 0.0f);
    // The model's origin is taken into view space before the matrices are replaced by identity
    // below. The corners are then already in view space and must not be transformed again.
    centre.transformBy(world);
    centre.transformBy(view);
    FlareVertex corners[4];
    // A random third texture coordinate from 0 to 1 picks a different slice of the flare texture
    // at each draw, which makes it flicker.
    hyperjump_flare_corners(centre.x, centre.y, centre.z, c, static_cast<float>(game_rand()) / 32767.0f, corners);
    static constexpr uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    renderer->pushWorld();
    renderer->identityWorld();
    renderer->pushView();
    renderer->identityView();
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    // The flare ignores depth and is added to the picture, so it shines over whatever was drawn
    // before it.
    renderer->pushState(RS_ZFUNC, gpu::cmp_always);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_one);
    renderer->pushState(RS_DESTBLEND, gpu::blend_one);
    // The draw below goes straight to the device, so the states pushed on the renderer are applied
    // first.
    renderer->applyRenderStates();
    renderer->setTexture(effects_manager.hjFlareTexture, 0);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    device->set_vertex_shader(nullptr);
    // This format must match the layout of FlareVertex: position, colour, then three texture
    // coordinates.
    device->set_fvf(gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1 | gpu::fvf_texcoord_size3(0));
    device->draw_indexed_primitive_up(gpu::pt_trianglelist, 0, 4, 2, indices, gpu::fmt_index16, corners, sizeof(FlareVertex));
    for (const int state : {RS_ZFUNC, RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND})
        renderer->popState(state);
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
    renderer->popWorld();
    renderer->popView();
}

// Writes each vertex's place along the tree's box into the second coordinates. The bounds are the
// root's, so the ramp sweeps over the whole model and not over each part separately. The axis bit
// marks the work as done, and later calls for the same axis return at once.
void dvModel::setEffectCoordinates()
{
    const bool alongY = effectMode == 1 && (effectFlags & effect_y_axis) != 0;
    const uint32_t axisBit = alongY ? node_effect_y_coordinates : node_effect_z_coordinates;
    if ((nodeFlags & axisBit) != 0)
        return;
    dvVector low;
    dvVector high;
    treeRoot().getBounds(low, high);
    const dvVector extent = high - low;
    nodeFlags = (nodeFlags & (alongY ? ~0x1FFFu : ~0x3FFFu)) | axisBit;
    for (RenderVertex& vertex : mesh->renderVertices) {
        dvVector p(vertex.position[0], vertex.position[1], vertex.position[2]);
        p.transformBy(worldMatrix);
        const float offset = alongY ? (p.y - low.y) / extent.y : (p.z - low.z) / extent.z;
        // The scale and offset keep the lookup between 0.01 and 0.99, away from the ends of the
        // ramp. With bounds from -50 to 150, a vertex at 50 gets 0.5 and one at -50 gets 0.01.
        vertex.u2 = offset * 0.98f + 0.01f;
        vertex.v2 = 0.5f;
    }
    mesh->uploadVertices();
}
