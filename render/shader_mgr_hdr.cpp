// The HDR chain of the shader manager: the scene drawn into a float target the size of the back
// buffer taken up to powers of two, its average luminance measured on shrinking targets and
// adapted over time, the bright parts blurred at three scales, and the whole composed into the
// back buffer by the passes of the full-screen effect.
#include <cstdio>

#include "core/power_of_two.h"
#include "render/d3d_enumeration.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

// The first two counts must match the manager's arrays of three bloom and four luminance textures.
// The five stages are those of the last pass: scene, adapted luminance and three bloom results.
constexpr int hdr_bloom_levels = 3;
constexpr int hdr_luminance_levels = 4;
constexpr int hdr_stages = 5;

struct HdrSize {
    uint32_t width;
    uint32_t height;
};

// restoreBackBuffer, measureLuminance, bloomAndCompose and the two create helpers use the result
// unchecked; their callers have tested it for null first.
GfxD3D* hdr_renderer()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer) : nullptr;
}

// A 1920 x 1080 screen gives 2048 x 2048. The size is worked out anew on each call, whereas
// existing textures are kept as they are, so they have to be released when the screen size
// changes.
HdrSize hdr_size()
{
    return {next_power_of_two(static_cast<uint32_t>(renderer->screenWidth())),
        next_power_of_two(static_cast<uint32_t>(renderer->screenHeight()))};
}

// Bloom level i is the target's half size halved i times.
HdrSize bloom_size(int level)
{
    // With a target 2048 wide the three levels are 1024, 512 and 256 wide.
    const HdrSize size = hdr_size();
    return {(size.width / 2) >> level, (size.height / 2) >> level};
}

// The luminance texture i is 4^i texels square.
uint32_t luminance_edge(int level)
{
    return 1u << (2 * level);
}

template <typename T>
void drop_hdr_object(T*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}

void fill_black(gpu::Device& device, gpu::Texture& texture)
{
    // surface_level hands out a reference of its own, which must be released, or the texture would
    // stay alive after its own release and block a device reset.
    gpu::Surface* level = nullptr;
    if (gpu::failed(texture.surface_level(0, &level)))
        return;
    device.color_fill(level, nullptr, 0);
    level->release();
}

// A missing render-target texture of one level, made and filled black; true when it exists.
bool make_hdr_texture(gpu::Device& device, gpu::Texture*& texture, uint32_t width, uint32_t height, uint32_t format)
{
    if (texture != nullptr)
        return true;
    if (gpu::failed(device.create_texture(width, height, 1, gpu::usage_rendertarget, format, gpu::pool_default,
            &texture))) {
        texture = nullptr;
        return false;
    }
    fill_black(device, *texture);
    return true;
}

// The float format needs both rendering into it and blending onto it.
bool float_targets_usable()
{
    gpu::DisplayMode display{};
    direct3d->adapter_display_mode(0, &display);
    const auto supports = [&display](uint32_t usage) {
        return !gpu::failed(direct3d->check_device_format(0, gpu::devtype_hal, display.format, usage,
            gpu::rtype_texture, gpu::fmt_a16b16g16r16f));
    };
    return supports(gpu::usage_rendertarget)
           && supports(gpu::usage_rendertarget | gpu::usage_query_postpixelshader_blending);
}

// Direct3D 9 resets the viewport to the whole surface when target 0 changes, so the passes need no
// viewport call of their own for targets from 1 x 1 up to full size.
void set_target(gpu::Device& device, gpu::Surface* surface)
{
    device.set_render_target(0, surface);
}

void bind_stage(gpu::Device& device, uint32_t stage, gpu::Texture* texture)
{
    device.set_texture(stage, texture);
}

void set_filter(int sampler, uint32_t filter)
{
    renderer->setSamplerState(sampler, gpu::samp_minfilter, filter);
    renderer->setSamplerState(sampler, gpu::samp_magfilter, filter);
}

void set_addressing(uint32_t mode)
{
    for (int sampler = 0; sampler < hdr_stages; ++sampler) {
        renderer->setSamplerState(sampler, gpu::samp_addressu, mode);
        renderer->setSamplerState(sampler, gpu::samp_addressv, mode);
    }
}

void set_effect_vector(ShaderProgram& program, const char* name, float x, float y)
{
    const float value[4] = {x, y, 0.0f, 0.0f};
    program.effect()->set_vector(name, value);
}

// Expects the render target, the textures and the effect's constants to be set already. The strip
// of two triangles is the unit quad that init filled.
void draw_hdr_pass(ShaderProgram& program, const char* technique)
{
    program.setTechnique(technique);
    program.apply(0);
    renderer->drawVertexBuffer(ShaderMgr::instance()->quadBuffer, 0, 2, gpu::pt_trianglestrip, true);
    program.end();
}

}  // namespace

// Can be called with part of the chain in place: an existing scene texture decides the format, and
// just the missing pieces are made. A failed creation sets hdr_disabled, after which the half-made
// chain is released and later calls return at the check.
void ShaderMgr::createHdrResources()
{
    // New resources start the adaptation afresh: from black, with no time elapsed.
    luminanceReset = true;
    lastAdaptTime = -1.0f;
    GfxD3D* const gfx = hdr_renderer();
    if (hdr_disabled != 0 || gfx == nullptr || gfx->device == nullptr)
        return;
    uint32_t format = gpu::fmt_a16b16g16r16f;
    uint32_t multisample = static_cast<uint32_t>(gfx->multisample());
    if (sceneTexture != nullptr) {
        gpu::SurfaceDesc desc{};
        sceneTexture->level_desc(0, &desc);
        format = desc.format;
    } else if (!createHdrTarget(format, multisample)) {
        hdr_disabled = 1;
    }
    if (hdr_disabled == 0)
        createHdrChain(format, multisample);
    if (hdr_disabled != 0)
        releaseHdrResources();
    // The real format replaces the forecast made by wantHdrResources; beginProgram decides by it
    // whether to scale the light.
    floatHdr = format == gpu::fmt_a16b16g16r16f;
}

void ShaderMgr::wantHdrResources()
{
    hdrWanted = true;
    // The lighting constants depend on the format before the first HDR frame has made anything.
    const GfxD3D* const gfx = hdr_renderer();
    // This is a forecast: createHdrTarget may still fall back to the plain format, and
    // createHdrResources then corrects the flag. With a scene texture in place the flag is already
    // settled.
    if (hdr_disabled == 0 && sceneTexture == nullptr && gfx != nullptr && gfx->device != nullptr)
        floatHdr = float_targets_usable();
}

void ShaderMgr::makeWantedHdrResources()
{
    if (!hdrWanted)
        return;
    // Lowered before the attempt, so a failure isn't tried again each frame but waits for the next
    // wantHdrResources.
    hdrWanted = false;
    createHdrResources();
}

// format and multisample go in as wishes and come out as what was settled on, so that
// createHdrChain builds matching textures and depth surfaces.
bool ShaderMgr::createHdrTarget(uint32_t& format, uint32_t& multisample)
{
    const GfxD3D& gfx = *hdr_renderer();
    gpu::Device& device = *gfx.device;
    if (!float_targets_usable())
        format = gpu::fmt_a8r8g8b8;
    if (gpu::failed(direct3d->check_device_multisample_type(0, gpu::devtype_hal, format, gfx.isWindowed(), multisample,
            nullptr)))
        multisample = gpu::multisample_none;
    const HdrSize size = hdr_size();
    const auto make_target = [&] {
        return !gpu::failed(
            device.create_render_target(size.width, size.height, format, multisample, 0, false, &hdrTarget));
    };
    const auto fall_back = [&] {
        format = gpu::fmt_a8r8g8b8;
        multisample = gpu::multisample_none;
    };
    // If the target itself can't be made there is no second try, and the format handed back tells
    // createHdrResources that no float target is in use.
    if (!make_target()) {
        hdrTarget = nullptr;
        fall_back();
        return false;
    }
    if (!make_hdr_texture(device, sceneTexture, size.width, size.height, format)) {
        // One more try in the plain format without multisampling.
        fall_back();
        // The target goes too, because renderHdr copies it into the scene texture with
        // stretch_rect, and the two have to stay alike in format.
        drop_hdr_object(hdrTarget);
        if (!make_target()) {
            hdrTarget = nullptr;
            return false;
        }
        if (!make_hdr_texture(device, sceneTexture, size.width, size.height, format))
            return false;
    }
    device.color_fill(hdrTarget, nullptr, 0);
    return true;
}

void ShaderMgr::createHdrChain(uint32_t& format, uint32_t& multisample)
{
    const GfxD3D& gfx = *hdr_renderer();
    gpu::Device& device = *gfx.device;
    const HdrSize size = hdr_size();
    // A failure doesn't stop the remaining steps; createHdrResources looks at hdr_disabled
    // afterwards and releases whatever was made.
    const auto make_depth = [&](gpu::Surface*& surface, uint32_t samples) {
        if (surface != nullptr)
            return;
        if (!gpu::failed(device.create_depth_stencil_surface(size.width, size.height, gfx.depthStencilFormat(), samples,
                0, true, &surface)))
            return;
        surface = nullptr;
        hdr_disabled = 1;
        format = gpu::fmt_a8r8g8b8;
        multisample = gpu::multisample_none;
    };
    const auto make_texture = [&](gpu::Texture*& texture, uint32_t width, uint32_t height) {
        if (!make_hdr_texture(device, texture, width, height, format))
            hdr_disabled = 1;
    };
    // Direct3D 9 wants a depth surface with the multisampling of the render target and at least
    // its size. The first serves the scene target; the second, single-sampled and full size,
    // serves the textures the passes draw into.
    make_depth(hdrDepthSurface, multisample);
    make_depth(targetDepthSurface, gpu::multisample_none);
    // Same size and format as the scene texture, since the two trade places in each composed
    // frame.
    make_texture(brightTexture, size.width, size.height);
    for (int level = 0; level < hdr_bloom_levels; ++level) {
        const HdrSize bloom = bloom_size(level);
        make_texture(bloomTargets[level], bloom.width, bloom.height);
        make_texture(bloomResults[level], bloom.width, bloom.height);
    }
    for (int level = hdr_luminance_levels - 1; level >= 0; --level)
        make_texture(luminanceTargets[level], luminance_edge(level), luminance_edge(level));
    make_texture(adaptedLuminance[1], 1, 1);
    make_texture(adaptedLuminance[0], 1, 1);
}

// Also drops the references beginHdrTarget took on the back buffer and its depth surface. Null
// pointers are skipped, so it works on a half-made chain and when called twice.
void ShaderMgr::releaseHdrResources()
{
    drop_hdr_object(savedBackBuffer);
    drop_hdr_object(savedDepthSurface);
    drop_hdr_object(sceneTexture);
    drop_hdr_object(hdrTarget);
    drop_hdr_object(hdrDepthSurface);
    drop_hdr_object(targetDepthSurface);
    drop_hdr_object(brightTexture);
    for (int level = 0; level < hdr_bloom_levels; ++level) {
        drop_hdr_object(bloomTargets[level]);
        drop_hdr_object(bloomResults[level]);
    }
    for (gpu::Texture*& texture : luminanceTargets)
        drop_hdr_object(texture);
    for (gpu::Texture*& texture : adaptedLuminance)
        drop_hdr_object(texture);
}

gpu::Surface* ShaderMgr::depthStencilSurface()
{
    makeWantedHdrResources();
    return targetDepthSurface;
}

void ShaderMgr::beginHdrTarget()
{
    makeWantedHdrResources();
    const GfxD3D* const gfx = hdr_renderer();
    if (hdr_disabled != 0 || hdrTarget == nullptr || gfx == nullptr)
        return;
    gpu::Device& device = *gfx->device;
    // Saved only while empty: on a second call the current target is already hdrTarget, and saving
    // that would lose the back buffer. Both device calls return references that this class must
    // release.
    if (savedBackBuffer == nullptr)
        device.get_render_target(0, &savedBackBuffer);
    if (savedDepthSurface == nullptr)
        device.get_depth_stencil_surface(&savedDepthSurface);
    set_target(device, hdrTarget);
    device.set_depth_stencil_surface(hdrDepthSurface);
}

// Ends a frame that isn't composed. Clearing both saved pointers makes the next beginHdrTarget ask
// the device again; a composed frame instead keeps them for reuse until releaseHdrResources.
void ShaderMgr::restoreBackBuffer()
{
    gpu::Device& device = *hdr_renderer()->device;
    if (savedDepthSurface != nullptr)
        device.set_depth_stencil_surface(savedDepthSurface);
    drop_hdr_object(savedDepthSurface);
    if (savedBackBuffer != nullptr)
        set_target(device, savedBackBuffer);
    drop_hdr_object(savedBackBuffer);
}

void ShaderMgr::renderHdr(float neutral)
{
    const GfxD3D* const gfx = hdr_renderer();
    if (gfx == nullptr || gfx->device == nullptr)
        return;
    gpu::Device& device = *gfx->device;
    // From here on the targets are single-sampled textures, which the scene's possibly
    // multisampled depth surface would not match.
    if (targetDepthSurface != nullptr)
        device.set_depth_stencil_surface(targetDepthSurface);
    const int effectsTarget = shader_mgr_hooks.effects_screen_target();
    if (effectsTarget >= 0) {
        renderer->setRenderTargetTexture(effectsTarget, true);
        renderer->clear(gpu::clear_target);
        renderer->restoreRenderTarget();
    }
    if (hdr_disabled != 0 || hdrTarget == nullptr || savedBackBuffer == nullptr) {
        restoreBackBuffer();
        return;
    }
    gpu::Surface* resolved = nullptr;
    sceneTexture->surface_level(0, &resolved);
    // Copies the drawn scene into a texture the passes can sample, resolving multisampling on the
    // way; a surface from create_render_target can't be bound as a texture.
    device.stretch_rect(hdrTarget, nullptr, resolved, nullptr, gpu::texf_none);
    drop_hdr_object(resolved);

    ShaderProgram* const program = shader_mgr_hooks.effects_screen_program();
    if (program == nullptr || program->effect() == nullptr) {
        // Without the passes the scene is still shown, as it was drawn.
        const gpu::Rect shown{0, 0, renderer->screenWidth(), renderer->screenHeight()};
        device.stretch_rect(hdrTarget, &shown, savedBackBuffer, &shown, gpu::texf_none);
        restoreBackBuffer();
        return;
    }
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ZENABLE, 0);
    renderer->pushState(RS_ALPHABLENDENABLE, 0);
    device.set_render_state(gpu::rs_alphablendenable, 0);
    // The bright pass keeps its bloom share in alpha, mostly near 0: the scene's alpha test would
    // throw those texels away and leave the last frame's scene in their place, to be bloomed whole.
    uint32_t alphaTest = 0;
    device.get_render_state(gpu::rs_alphatestenable, &alphaTest);
    device.set_render_state(gpu::rs_alphatestenable, 0);
    set_addressing(gpu::taddress_clamp);
    for (int sampler = 0; sampler < hdr_stages; ++sampler)
        set_filter(sampler, gpu::texf_linear);
    const HdrSize size = hdr_size();
    // For 1920 x 1080 in 2048 x 2048 the ratios are 1.067 and 1.896.
    const float scaleX = static_cast<float>(size.width) / static_cast<float>(renderer->screenWidth());
    const float scaleY = static_cast<float>(size.height) / static_cast<float>(renderer->screenHeight());
    set_effect_vector(*program, "blitScale", scaleX, scaleY);
    set_effect_vector(*program, "hdrScale", scaleX, scaleY);

    measureLuminance(*program, neutral);
    bloomAndCompose(*program);

    // What was written this frame becomes last frame's value for the next LumAdapt. The swap has
    // to wait until bloomAndCompose is done, which still reads it as [0].
    std::swap(adaptedLuminance[0], adaptedLuminance[1]);
    set_effect_vector(*program, "blitScale", 1.0f, 1.0f);
    set_filter(1, gpu::texf_linear);
    set_addressing(gpu::taddress_wrap);
    device.set_render_state(gpu::rs_alphatestenable, alphaTest);
    renderer->popState(RS_CULLMODE);
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->popState(RS_ZENABLE);
}

void ShaderMgr::measureLuminance(ShaderProgram& program, float neutral)
{
    gpu::Device& device = *hdr_renderer()->device;
    set_filter(0, gpu::texf_point);
    gpu::Surface* luminance[hdr_luminance_levels] = {};
    gpu::Surface* adapted[2] = {};
    for (int level = 0; level < hdr_luminance_levels; ++level)
        luminanceTargets[level]->surface_level(0, &luminance[level]);
    for (int i = 0; i < 2; ++i)
        adaptedLuminance[i]->surface_level(0, &adapted[i]);
    if (luminanceReset) {
        // The adaptation starts from black after every creation.
        for (gpu::Surface* const surface : {luminance[hdr_luminance_levels - 1], adapted[0], adapted[1]}) {
            set_target(device, surface);
            device.clear(0, nullptr, gpu::clear_target, 0, 1.0f, 0);
        }
        luminanceReset = false;
    }
    set_target(device, luminance[hdr_luminance_levels - 1]);
    bind_stage(device, 0, sceneTexture);
    draw_hdr_pass(program, "LumDownsample");

    // Each level averages 4 x 4 texels of the level above it.
    for (int level = hdr_luminance_levels - 2; level >= 0; --level) {
        // s is the edge of the texture being read. From 4 x 4 down to 1 x 1, s is 4 and the
        // offsets are 0.125, 0.375, 0.625 and 0.875, the centres of the four texels in a row;
        // without the 0.5 / s they would fall on texel borders.
        const float s = static_cast<float>(luminance_edge(level + 1));
        float offsets[16][4] = {};
        for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) {
                offsets[4 * a + b][0] = 0.5f / s + static_cast<float>(a) / s;
                offsets[4 * a + b][1] = 0.5f / s + static_cast<float>(b) / s;
            }
        }
        program.effect()->set_vector_array("lumOff", offsets[0], 16);
        set_target(device, luminance[level]);
        bind_stage(device, 0, luminanceTargets[level + 1]);
        draw_hdr_pass(program, "LumAverage");
    }

    // LumAdapt writes [0] from the fresh 1 x 1 average and last frame's value in [1]; two textures
    // are needed because one can't be read while it is the target.
    set_target(device, adapted[0]);
    bind_stage(device, 0, luminanceTargets[0]);
    bind_stage(device, 1, adaptedLuminance[1]);
    const float now = static_cast<float>(timerMs()) * 0.001f;
    // The first frame after a creation has no earlier time, so elapsed is 0. Afterwards 10,000 ms
    // followed by 10,016 ms gives about 0.016 s.
    if (lastAdaptTime < 0.0f)
        lastAdaptTime = now;
    program.effect()->set_float("elapsed", now - lastAdaptTime);
    program.effect()->set_float("neutral", neutral);
    lastAdaptTime = now;
    draw_hdr_pass(program, "LumAdapt");
    for (gpu::Surface*& surface : luminance)
        drop_hdr_object(surface);
    for (gpu::Surface*& surface : adapted)
        drop_hdr_object(surface);
    set_filter(0, gpu::texf_linear);
}

void ShaderMgr::bloomAndCompose(ShaderProgram& program)
{
    gpu::Device& device = *hdr_renderer()->device;
    gpu::Surface* target = nullptr;
    brightTexture->surface_level(0, &target);
    set_target(device, target);
    drop_hdr_object(target);
    set_filter(1, gpu::texf_point);
    bind_stage(device, 0, sceneTexture);
    bind_stage(device, 1, adaptedLuminance[0]);
    draw_hdr_pass(program, "BrightPass");
    set_filter(1, gpu::texf_linear);
    // The bright-pass result carries the scene on; the next frame resolves into the other one.
    std::swap(sceneTexture, brightTexture);

    // After the swap sceneTexture is the bright pass's output. BloomH reads it at each scale into
    // bloomTargets, and BloomV goes on from there into bloomResults; the texture between them is
    // needed because a pass can't read its own target. At 1024 wide, bloomPxSz is 1 / 1024.
    for (int level = 0; level < hdr_bloom_levels; ++level) {
        const HdrSize bloom = bloom_size(level);
        set_effect_vector(program, "bloomPxSz", 1.0f / static_cast<float>(bloom.width),
            1.0f / static_cast<float>(bloom.height));
        bloomTargets[level]->surface_level(0, &target);
        set_target(device, target);
        drop_hdr_object(target);
        bind_stage(device, 0, sceneTexture);
        draw_hdr_pass(program, "BloomH");
        bloomResults[level]->surface_level(0, &target);
        set_target(device, target);
        drop_hdr_object(target);
        bind_stage(device, 0, bloomTargets[level]);
        draw_hdr_pass(program, "BloomV");
    }

    set_filter(1, gpu::texf_point);
    // The saved surfaces are bound again but not released, so drawing after the composition goes
    // straight to the back buffer, and the next beginHdrTarget finds them still saved.
    device.set_depth_stencil_surface(savedDepthSurface);
    set_target(device, savedBackBuffer);
    bind_stage(device, 0, sceneTexture);
    bind_stage(device, 1, adaptedLuminance[0]);
    for (int level = 0; level < hdr_bloom_levels; ++level) {
        bind_stage(device, static_cast<uint32_t>(2 + level), bloomResults[level]);
        const HdrSize bloom = bloom_size(level);
        char name[24];
        std::snprintf(name, sizeof name, "bloomOffs[%d]", level);
        // Half a texel of that bloom level: for 1024 wide it is -0.5 / 1024 = -0.00049.
        set_effect_vector(program, name, -0.5f / static_cast<float>(bloom.width),
            -0.5f / static_cast<float>(bloom.height));
    }
    draw_hdr_pass(program, "HDRBlit");
}
