// The render-state cache on the device, fixed-function state, clear values and the viewport.
#include <algorithm>
#include <cstring>

#include "core/power_of_two.h"
#include "render/engine_log.h"
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// The device render state behind each cache entry.
constexpr uint32_t cached_device_states[render_state_count] = {
    gpu::rs_zenable,
    gpu::rs_fillmode,
    gpu::rs_zwriteenable,
    gpu::rs_srcblend,
    gpu::rs_destblend,
    gpu::rs_cullmode,
    gpu::rs_zfunc,
    gpu::rs_alphablendenable,
    gpu::rs_fogenable,
    gpu::rs_specularenable,
    gpu::rs_depthbias,
    gpu::rs_clipping,
    gpu::rs_lighting,
    gpu::rs_ambient,
    gpu::rs_colorvertex,
    gpu::rs_normalizenormals,
};

// Passes a float through the device's 32-bit integer state parameter with its bits unchanged. A
// plain cast would turn 0.5f into 0, while this gives 0x3f000000. The copy goes through memcpy
// because reading a float through an integer pointer is undefined in C++.
uint32_t float_bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

gpu::ColorValue colour_value(uint32_t colour)
{
    float c[4];
    colour_to_floats(c, colour);
    return {c[0], c[1], c[2], c[3]};
}

// Both ends are included: with a bound of 1024, -5 gives 0, 1024 stays and 1500 gives 1024. The
// bound must not be negative.
int32_t clamp_to(int32_t value, int32_t bound)
{
    return value < 0 ? 0 : value > bound ? bound : value;
}

}  // namespace

// Sends the entries whose wanted value differs from the applied one, so repeated settings cost no
// device call. The entry's index also picks the device state, so cached_device_states must keep
// the order of the RS_ ids.
void GfxD3D::applyRenderStates()
{
    for (int id = 0; id < render_state_count; ++id) {
        RenderStateEntry& entry = states[id];
        if (entry.wanted == entry.applied)
            continue;
        // The value counts as applied even when there is no device to take it; setInitialStates
        // marks the entries as unsent again.
        entry.applied = entry.wanted;
        if (device != nullptr)
            device->set_render_state(cached_device_states[id], static_cast<uint32_t>(entry.wanted));
    }
}

// Brings the device to a known starting point: first the matrices and the cached states, then the
// states outside the cache, which are written directly.
void GfxD3D::setInitialStates()
{
    engine_log.write("Setting initial d3d states");
    // Marks the entries as unsent, so that a wanted value other than -1 differs and goes out at
    // the next applyRenderStates, whatever was sent before.
    for (RenderStateEntry& entry : states)
        entry.applied = -1;
    // The matrices come from the tops of the stacks, so those chosen earlier are kept instead of
    // being reset.
    setProjectionMatrix(projectionStack.top());
    setViewMatrix(viewStack.top());
    setWorldMatrix(worldStack.top());

    // Depth buffering by w is preferred wherever the device reports it; otherwise the ordinary
    // z-buffer is used.
    setState(RS_ZENABLE, supportsWBuffer() ? gpu::zb_usew : gpu::zb_true);
    setState(RS_FILLMODE, gpu::fill_solid);
    setState(RS_ZWRITEENABLE, 1);
    setState(RS_SRCBLEND, gpu::blend_one);
    setState(RS_DESTBLEND, gpu::blend_zero);
    setState(RS_CULLMODE, gpu::cull_cw);
    setState(RS_ZFUNC, gpu::cmp_less_equal);
    setState(RS_ALPHABLENDENABLE, 0);
    setState(RS_FOGENABLE, 0);
    setState(RS_SPECULARENABLE, 1);
    setState(RS_DEPTHBIAS, 0);
    setState(RS_CLIPPING, 1);
    setState(RS_LIGHTING, 0);
    setState(RS_AMBIENT, 0x3f3f3f3f);
    setState(RS_COLORVERTEX, 0);
    setState(RS_NORMALIZENORMALS, 0);
    // The calls below use the device directly, so without one the work ends with the cached
    // states.
    if (device == nullptr)
        return;

    device->set_render_state(gpu::rs_ditherenable, 1);
    device->set_render_state(gpu::rs_alphatestenable, 1);
    // Together with the reference of 31 this drops pixels whose alpha is 31 or less; 32 is the
    // lowest value that is drawn.
    device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    device->set_render_state(gpu::rs_alpharef, 31);
    device->set_render_state(gpu::rs_pointspriteenable, 0);
    device->set_render_state(gpu::rs_pointscaleenable, 0);
    device->set_render_state(gpu::rs_shademode, gpu::shade_gouraud);

    // Lighting is off at this point, so these colours show only once it is turned on.
    gpu::Material material{};
    material.diffuse = colour_value(0x00ffffff);
    material.ambient = colour_value(0x003f3f3f);
    material.specular = colour_value(0x001f1f1f);
    material.emissive = colour_value(0);
    material.power = 0.0f;
    device->set_material(&material);

    // These writes go past setFog and leave its remembered values alone. A later setFog with the
    // same values as its last call is therefore skipped unless force is set. In the exponential
    // mode the density decides the fog; start and end count for linear fog.
    device->set_render_state(gpu::rs_fogtablemode, gpu::fog_exp);
    device->set_render_state(gpu::rs_fogstart, float_bits(0.5f));
    device->set_render_state(gpu::rs_fogend, float_bits(0.8f));
    device->set_render_state(gpu::rs_fogcolor, 0xb0b0b0);
    device->set_render_state(gpu::rs_fogdensity, float_bits(0.001f));

    // Samplers 0 to 6 get the defaults; higher ones are left as they are.
    applyFixedFunctionDefaults(7);
}

// Stage 0 shows the texture, stage 1 is off; the samplers filter linearly and wrap.
void GfxD3D::applyFixedFunctionDefaults(int samplerCount)
{
    // The device is not checked here, so the caller must have one; setInitialStates calls this
    // after its own null check.
    device->set_texture_stage_state(0, gpu::tss_colorarg1, gpu::ta_texture);
    device->set_texture_stage_state(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    // Selecting the first argument shows the texture colour alone: the diffuse colour is set as
    // the second argument but is not mixed in until the operation changes.
    device->set_texture_stage_state(0, gpu::tss_colorop, gpu::top_selectarg1);
    device->set_texture_stage_state(0, gpu::tss_alphaop, gpu::top_selectarg1);
    device->set_texture_stage_state(0, gpu::tss_texcoordindex, 0);
    device->set_texture_stage_state(1, gpu::tss_colorarg1, gpu::ta_texture);
    device->set_texture_stage_state(1, gpu::tss_colorarg2, gpu::ta_current);
    // Disabling the colour operation of a stage ends the chain there, so the stages after it have
    // no effect either.
    device->set_texture_stage_state(1, gpu::tss_colorop, gpu::top_disable);
    device->set_texture_stage_state(1, gpu::tss_texcoordindex, 1);
    for (int sampler = 0; sampler < samplerCount; ++sampler) {
        const auto s = static_cast<uint32_t>(sampler);
        device->set_sampler_state(s, gpu::samp_minfilter, gpu::texf_linear);
        device->set_sampler_state(s, gpu::samp_magfilter, gpu::texf_linear);
        device->set_sampler_state(s, gpu::samp_mipfilter, gpu::texf_linear);
        device->set_sampler_state(s, gpu::samp_addressu, gpu::taddress_wrap);
        device->set_sampler_state(s, gpu::samp_addressv, gpu::taddress_wrap);
    }
}

// Remembers the last fog and returns early when nothing changed. Without a device the values are
// still remembered but not sent, so sending the same ones later needs force.
void GfxD3D::setFog(int mode, float start, float end, float density, uint32_t colour, bool force)
{
    if (!force && mode == fogMode && colour == fogColour && start == fogStart && end == fogEnd &&
        density == fogDensity)
        return;
    fogMode = mode;
    fogStart = start;
    fogEnd = end;
    fogDensity = density;
    fogColour = colour;
    if (device == nullptr)
        return;
    // A mode other than the three handled below leaves this at none and so turns the fog off. The
    // exponential modes send just the density, the linear mode just start and end.
    uint32_t deviceMode = gpu::fog_none;
    if (mode == gpu::fog_exp || mode == gpu::fog_exp2) {
        device->set_render_state(gpu::rs_fogdensity, float_bits(density));
        deviceMode = static_cast<uint32_t>(mode);
    } else if (mode == gpu::fog_linear) {
        device->set_render_state(gpu::rs_fogstart, float_bits(start));
        device->set_render_state(gpu::rs_fogend, float_bits(end));
        deviceMode = gpu::fog_linear;
    }
    device->set_render_state(gpu::rs_fogcolor, colour);
    // Table fog is worked out per pixel and is preferred when the device has it; vertex fog is the
    // fallback. The other kind is set to none first, so the two are not active together.
    if ((caps.raster_caps & gpu::prastercaps_fogtable) != 0) {
        device->set_render_state(gpu::rs_fogvertexmode, gpu::fog_none);
        device->set_render_state(gpu::rs_fogtablemode, deviceMode);
    } else {
        device->set_render_state(gpu::rs_fogtablemode, gpu::fog_none);
        device->set_render_state(gpu::rs_fogvertexmode, deviceMode);
        // The masked capability bit is nonzero when the device can measure fog by true distance,
        // and zero otherwise.
        device->set_render_state(gpu::rs_rangefogenable, caps.raster_caps & gpu::prastercaps_fogrange);
    }
}

// The value's type depends on the kind, so the pointer must lead to at least as many bytes as the
// matching field holds. One kind is set per call: a combination of clear flags matches no case and
// changes nothing. A null value keeps the old setting.
void GfxD3D::setClearValue(int kind, const void* value)
{
    if (value == nullptr)
        return;
    switch (kind) {
    case gpu::clear_target:
        std::memcpy(&clearColour, value, sizeof clearColour);
        break;
    case gpu::clear_zbuffer:
        std::memcpy(&clearDepth, value, sizeof clearDepth);
        break;
    case gpu::clear_stencil:
        std::memcpy(&clearStencil, value, sizeof clearStencil);
        break;
    default:
        break;
    }
}

bool GfxD3D::setReservedOption(bool on)
{
    return true;
}

// Sent at once, past the cache entry of the same state.
bool GfxD3D::setSpecular(bool on)
{
    if (device != nullptr)
        device->set_render_state(gpu::rs_specularenable, on ? 1 : 0);
    return true;
}

void GfxD3D::setTextureFactor(uint32_t colour)
{
    if (device != nullptr)
        device->set_render_state(gpu::rs_texturefactor, colour);
}

// Without a device the answer is an error code like the device's own, so callers can test both
// cases in one way.
int GfxD3D::setTextureStageState(int stage, int state, uint32_t value)
{
    if (device == nullptr)
        return gpu::err_invalid_call;
    return device->set_texture_stage_state(static_cast<uint32_t>(stage), static_cast<uint32_t>(state), value);
}

int GfxD3D::setSamplerState(int sampler, int state, uint32_t value)
{
    if (device == nullptr)
        return gpu::err_invalid_call;
    return device->set_sampler_state(static_cast<uint32_t>(sampler), static_cast<uint32_t>(state), value);
}

bool GfxD3D::supportsWBuffer() const
{
    return (caps.raster_caps & gpu::prastercaps_wbuffer) != 0;
}

void GfxD3D::setMaterial(const gpu::Material* material)
{
    if (device != nullptr && material != nullptr)
        device->set_material(material);
}

// The major version is in bits 8 to 15 and the minor in the low byte; the mask removes the bits
// above. A value ending in 0x0104 gives 1 + 4 * 0.1, which is 1.4.
float GfxD3D::pixelShaderVersion() const
{
    return static_cast<float>((caps.pixel_shader_version >> 8) & 0xFF) +
           static_cast<float>(caps.pixel_shader_version & 0xFF) * 0.1f;
}

float GfxD3D::vertexShaderVersion() const
{
    return static_cast<float>((caps.vertex_shader_version >> 8) & 0xFF) +
           static_cast<float>(caps.vertex_shader_version & 0xFF) * 0.1f;
}

bool GfxD3D::supportsPixelShaders() const
{
    return pixelShaderVersion() >= 1.0f;
}

// Clamped to the powers of two above the back-buffer size, not to the size itself.
int GfxD3D::applyViewport()
{
    if (device == nullptr)
        return -1;
    const GfxView& v = views[currentView];
    const auto boundX = static_cast<int32_t>(next_power_of_two(static_cast<uint32_t>(width)));
    const auto boundY = static_cast<int32_t>(next_power_of_two(static_cast<uint32_t>(height)));
    // The edges are clamped, not the size, so a view that begins off screen loses its hidden part:
    // x = -10 with a width of 100 gives left 0 and right 90, a viewport 90 wide.
    const int32_t left = clamp_to(v.x, boundX);
    const int32_t top = clamp_to(v.y, boundY);
    const int32_t right = clamp_to(v.x + v.width, boundX);
    const int32_t bottom = clamp_to(v.y + v.height, boundY);
    // A view with a negative size would have right below left; without the lower limit of 0 the
    // cast to unsigned would make it a huge size.
    const gpu::Viewport viewport{static_cast<uint32_t>(left), static_cast<uint32_t>(top),
        static_cast<uint32_t>(std::max(right - left, 0)), static_cast<uint32_t>(std::max(bottom - top, 0)), 0.0f,
        1.0f};
    viewportResult = device->set_viewport(&viewport);
    if (gpu::failed(viewportResult)) {
        engine_log.writeText("CreateViewport failed: ", d3d_error_name(viewportResult));
        return -1;
    }
    // Updated on success alone, so a refused viewport leaves the last accepted one here, while
    // viewportResult holds the latest result in both cases.
    deviceViewport = viewport;
    return 1;
}
