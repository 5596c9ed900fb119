/*
 * Puts a device's state into its defaults, finds the storage behind numbered lights and
 * transforms, and fills in the capabilities a device reports. The functions keep nothing between
 * calls: they work on the DeviceState passed in, or return a value. The reset drops the bound
 * objects and then rewrites the render, stage and sampler tables, the transforms, the lights and
 * the shader constants. The valid_ functions only test numbers against the table limits, so a
 * caller has to ask them before it indexes a table.
 */
#include "platform/gpu/device_state.h"

#include <bit>

namespace platform::gpu {

namespace {

// Render states are stored as 32-bit integers, so a float state keeps its bit pattern rather than
// a converted number: 1.0f is stored as 0x3F800000, not as 1.
uint32_t float_bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

void reset_render_states(std::array<uint32_t, render_state_limit>& render, bool depth_buffer)
{
    // Has to come first: it clears every entry, and the assignments below then set the states
    // whose default is not zero. A state missing from the list therefore defaults to 0.
    render.fill(0);
    // The one default that depends on the caller: depth testing starts on only when the device has
    // a depth buffer.
    render[rs_zenable] = depth_buffer ? zb_true : zb_false;
    render[rs_fillmode] = fill_solid;
    render[rs_shademode] = shade_gouraud;
    render[rs_zwriteenable] = 1;
    render[rs_lastpixel] = 1;
    render[rs_srcblend] = blend_one;
    render[rs_destblend] = blend_zero;
    render[rs_cullmode] = cull_ccw;
    render[rs_zfunc] = cmp_less_equal;
    render[rs_alphafunc] = cmp_always;
    render[rs_fogend] = float_bits(1.0f);
    render[rs_fogdensity] = float_bits(1.0f);
    render[rs_stencilfail] = stencilop_keep;
    render[rs_stencilzfail] = stencilop_keep;
    render[rs_stencilpass] = stencilop_keep;
    render[rs_stencilfunc] = cmp_always;
    render[rs_stencilmask] = 0xFFFFFFFF;
    render[rs_stencilwritemask] = 0xFFFFFFFF;
    render[rs_texturefactor] = 0xFFFFFFFF;
    render[rs_clipping] = 1;
    render[rs_lighting] = 1;
    render[rs_colorvertex] = 1;
    render[rs_localviewer] = 1;
    render[rs_diffusematerialsource] = mcs_color1;
    render[rs_specularmaterialsource] = mcs_color2;
    render[rs_pointsize] = float_bits(1.0f);
    render[rs_pointsize_min] = float_bits(1.0f);
    render[rs_pointscale_a] = float_bits(1.0f);
    render[rs_multisampleantialias] = 1;
    render[rs_multisamplemask] = 0xFFFFFFFF;
    render[rs_pointsize_max] = float_bits(64.0f);
    render[rs_colorwriteenable] = 0xF;
    render[rs_blendop] = blendop_add;
    render[rs_ccw_stencilfail] = stencilop_keep;
    render[rs_ccw_stencilzfail] = stencilop_keep;
    render[rs_ccw_stencilpass] = stencilop_keep;
    render[rs_ccw_stencilfunc] = cmp_always;
    render[rs_blendfactor] = 0xFFFFFFFF;
    render[rs_srcblendalpha] = blend_one;
    render[rs_destblendalpha] = blend_zero;
    render[rs_blendopalpha] = blendop_add;
}

void reset_stage_states(DeviceState& state)
{
    for (uint32_t i = 0; i < max_texture_stages; ++i) {
        auto& stage = state.stage[i];
        stage.fill(0);
        // Only stage 0 starts active; the later stages are disabled until the caller sets an
        // operation for them. The alpha operation below follows the same split.
        stage[tss_colorop] = i == 0 ? top_modulate : top_disable;
        stage[tss_colorarg1] = ta_texture;
        stage[tss_colorarg2] = ta_current;
        stage[tss_alphaop] = i == 0 ? top_selectarg1 : top_disable;
        stage[tss_alphaarg1] = ta_texture;
        stage[tss_alphaarg2] = ta_current;
        // Each stage starts with the coordinate set of its own number, so stage 2 reads set 2.
        stage[tss_texcoordindex] = i;
        stage[tss_colorarg0] = ta_current;
        stage[tss_alphaarg0] = ta_current;
        stage[tss_resultarg] = ta_current;
    }
    // Unlike the stages, the samplers all get the same defaults, whatever their index.
    for (auto& sampler : state.sampler) {
        sampler.fill(0);
        sampler[samp_addressu] = taddress_wrap;
        sampler[samp_addressv] = taddress_wrap;
        sampler[samp_addressw] = taddress_wrap;
        sampler[samp_magfilter] = texf_point;
        sampler[samp_minfilter] = texf_point;
        sampler[samp_mipfilter] = texf_none;
        sampler[samp_maxanisotropy] = 1;
    }
}

// Offset and stride are cleared with each stream's buffer, so a stream without a buffer does not
// keep the layout of the former one.
void drop_bindings(DeviceState& state)
{
    rebind<VertexDeclaration>(state.declaration, nullptr);
    for (StreamBinding& stream : state.streams) {
        rebind<VertexBuffer>(stream.buffer, nullptr);
        stream.offset = 0;
        stream.stride = 0;
    }
    rebind<IndexBuffer>(state.indices, nullptr);
    for (BaseTexture*& texture : state.textures)
        rebind<BaseTexture>(texture, nullptr);
    rebind<VertexShader>(state.vertex_shader, nullptr);
    rebind<PixelShader>(state.pixel_shader, nullptr);
}

// Stands in for lights that were never set: light_at returns it for an index past the end of the
// list, and light_slot copies it into the slots it adds. Both must use the same value, or reading
// a light would give a different answer once a higher index had been set.
const Light default_light = {light_directional, {1, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}, {0, 0, 1},
    0, 0, 0, 0, 0, 0, 0};

}  // namespace

void reset_device_state(DeviceState& state, uint32_t width, uint32_t height, bool depth_buffer)
{
    drop_bindings(state);
    reset_render_states(state.render, depth_buffer);
    reset_stage_states(state);
    state.world = identity_matrix();
    state.view = identity_matrix();
    state.projection = identity_matrix();
    state.texture_transform.fill(identity_matrix());
    // Viewport and scissor both cover the whole width x height area, the viewport with the full
    // depth range 0 to 1.
    state.viewport = {0, 0, width, height, 0.0f, 1.0f};
    state.scissor = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    state.material = {};
    // An empty list is the default state of the lights: every index then reads as default_light
    // and as disabled.
    state.lights.clear();
    state.fvf = 0;
    for (auto& c : state.vertex_constants)
        c.fill(0.0f);
    for (auto& c : state.pixel_constants)
        c.fill(0.0f);
}

// The reference may point into the light list, so don't hold it across a light_slot call that
// grows the list or across a reset.
const Light& light_at(const DeviceState& state, uint32_t index)
{
    return index < state.lights.size() ? state.lights[index].light : default_light;
}

bool light_enabled(const DeviceState& state, uint32_t index)
{
    return index < state.lights.size() && state.lights[index].enabled;
}

// Grows the list up to the index asked for. With an empty list, index 3 creates slots 0 to 3, all
// default and disabled, and returns the last. Use light_at or light_enabled to read, since they
// leave the list as it is.
LightSlot& light_slot(DeviceState& state, uint32_t index)
{
    if (index >= state.lights.size())
        state.lights.resize(index + 1, LightSlot{default_light, false});
    return state.lights[index];
}

// A bounds check for the render table only: a number below the limit passes even when no state is
// defined for it.
bool valid_render_state(uint32_t state)
{
    return state < render_state_limit;
}

bool valid_stage_state(uint32_t stage, uint32_t state)
{
    return stage < max_texture_stages && state < texture_stage_state_limit;
}

bool valid_sampler_state(uint32_t sampler, uint32_t state)
{
    return sampler < max_samplers && state < sampler_state_limit;
}

Matrix* transform_slot(DeviceState& state, uint32_t transform)
{
    // Shares the lookup of the const overload. Casting the const away is allowed because the state
    // came in as non-const, and a null result passes through unchanged.
    return const_cast<Matrix*>(transform_slot(static_cast<const DeviceState&>(state), transform));
}

const Matrix* transform_slot(const DeviceState& state, uint32_t transform)
{
    if (transform == ts_world)
        return &state.world;
    if (transform == ts_view)
        return &state.view;
    if (transform == ts_projection)
        return &state.projection;
    // Texture transforms are numbered consecutively from ts_texture0, so ts_texture0 + 2 gives
    // texture_transform[2]. Any number outside this range and the three above ends in null, which
    // the caller must check for.
    if (transform >= ts_texture0 && transform < ts_texture0 + max_texture_stages)
        return &state.texture_transform[transform - ts_texture0];
    return nullptr;
}

}  // namespace platform::gpu

namespace platform::gpu {

Caps standard_caps()
{
    // Value-initialised, so a capability not assigned below is reported as zero.
    Caps caps{};
    caps.device_type = devtype_hal;
    caps.caps2 = caps2_fullscreengamma | caps2_dynamictextures | caps2_canautogenmipmap;
    caps.presentation_intervals = present_interval_one | present_interval_immediate;
    caps.dev_caps = devcaps_hwtransformandlight | devcaps_hwrasterization;
    caps.raster_caps = prastercaps_ztest | prastercaps_fogvertex | prastercaps_fogtable | prastercaps_mipmaplodbias
        | prastercaps_fogrange | prastercaps_anisotropy | prastercaps_wfog | prastercaps_zfog
        | prastercaps_scissortest | prastercaps_slopescaledepthbias | prastercaps_depthbias;
    caps.z_cmp_caps = 0xFF;
    caps.alpha_cmp_caps = 0xFF;
    caps.src_blend_caps = 0x3FFF;
    caps.dest_blend_caps = 0x3FFF;
    caps.texture_caps = ptexturecaps_perspective | ptexturecaps_alpha | ptexturecaps_mipmap | ptexturecaps_volumemap
        | ptexturecaps_cubemap | ptexturecaps_mipvolumemap | ptexturecaps_mipcubemap;
    caps.texture_address_caps = 0x1F;
    caps.volume_texture_address_caps = 0x1F;
    caps.max_texture_width = 4096;
    caps.max_texture_height = 4096;
    caps.max_volume_extent = 256;
    caps.max_texture_repeat = 8192;
    caps.max_anisotropy = 16;
    caps.max_vertex_w = 1.0e10f;
    caps.stencil_caps = 0xFF;
    caps.fvf_caps = 8;
    caps.texture_op_caps = 0x03FFFFFF;
    // The stage, light, stream and vertex constant limits come from named constants instead of
    // literals. The stage limit is the one valid_stage_state checks, so a caller that keeps to the
    // reported count passes that check.
    caps.max_texture_blend_stages = max_texture_stages;
    caps.max_simultaneous_textures = max_texture_stages;
    caps.max_active_lights = max_active_lights;
    caps.max_point_size = 64.0f;
    caps.max_primitive_count = 0xFFFFF;
    caps.max_vertex_index = 0xFFFFFF;
    caps.max_streams = max_streams;
    caps.max_stream_stride = 255;
    caps.vertex_shader_version = vs_version(2, 0);
    caps.max_vertex_shader_const = max_vertex_constants;
    caps.pixel_shader_version = ps_version(2, 0);
    caps.pixel_shader_1x_max_value = 8.0f;
    caps.num_simultaneous_rts = 1;
    caps.stretch_rect_filter_caps = 0x03000300;
    return caps;
}

}  // namespace platform::gpu
