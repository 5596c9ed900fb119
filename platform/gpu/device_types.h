// Values and records of the graphics device. The numbers of every enumeration are the ones the
// game code and its data files carry (render states, stage and sampler states, vertex formats,
// surface formats, pools, usages, lock flags, primitive types, result codes), so they pass
// through unchanged as plain 32-bit values.
#pragma once

#include <cstdint>

namespace platform::gpu {

// ---- result codes ----------------------------------------------------------------------------

using Result = int32_t;

// Failures have the top bit set, which makes them negative as a signed Result. The casts are
// needed because such literals do not fit int32_t and would otherwise be a narrowing error.
enum : Result {
    ok = 0,
    ok_false = 1,
    ok_no_autogen = 0x0876086F,
    err_wrong_texture_format = static_cast<Result>(0x88760818),
    err_unsupported_color_operation = static_cast<Result>(0x88760819),
    err_unsupported_color_arg = static_cast<Result>(0x8876081A),
    err_unsupported_alpha_operation = static_cast<Result>(0x8876081B),
    err_unsupported_alpha_arg = static_cast<Result>(0x8876081C),
    err_too_many_operations = static_cast<Result>(0x8876081D),
    err_conflicting_texture_filter = static_cast<Result>(0x8876081E),
    err_unsupported_factor_value = static_cast<Result>(0x8876081F),
    err_conflicting_render_state = static_cast<Result>(0x88760822),
    err_unsupported_texture_filter = static_cast<Result>(0x88760823),
    err_conflicting_texture_palette = static_cast<Result>(0x88760826),
    err_driver_internal_error = static_cast<Result>(0x88760827),
    err_not_found = static_cast<Result>(0x88760866),
    err_more_data = static_cast<Result>(0x88760867),
    err_device_lost = static_cast<Result>(0x88760868),
    err_device_not_reset = static_cast<Result>(0x88760869),
    err_not_available = static_cast<Result>(0x8876086A),
    err_invalid_device = static_cast<Result>(0x8876086B),
    err_invalid_call = static_cast<Result>(0x8876086C),
    err_driver_invalid_call = static_cast<Result>(0x8876086D),
    err_out_of_video_memory = static_cast<Result>(0x8876017C),
    err_was_still_drawing = static_cast<Result>(0x8876021C),
    err_invalid_data = static_cast<Result>(0x88760B59),
    err_not_implemented = static_cast<Result>(0x80004001),
    err_fail = static_cast<Result>(0x80004005),
    err_out_of_memory = static_cast<Result>(0x8007000E),
    err_invalid_arg = static_cast<Result>(0x80070057),
};

// Tests the sign, so ok_false and ok_no_autogen count as success; comparing with ok would turn
// them into failures.
inline bool failed(Result r) { return r < 0; }

// The symbolic name of a result code as the platform's error-string function spells it
// ("D3DERR_DEVICELOST"); "Unknown" for a code it does not know.
const char* error_name(Result result);

// ---- render states ---------------------------------------------------------------------------

enum RenderState : uint32_t {
    // Takes a ZBufferType rather than a plain boolean, since 2 asks for a W-buffer.
    rs_zenable = 7,
    rs_fillmode = 8,
    rs_shademode = 9,
    rs_zwriteenable = 14,
    rs_alphatestenable = 15,
    rs_lastpixel = 16,
    rs_srcblend = 19,
    rs_destblend = 20,
    rs_cullmode = 22,
    rs_zfunc = 23,
    rs_alpharef = 24,
    rs_alphafunc = 25,
    rs_ditherenable = 26,
    rs_alphablendenable = 27,
    rs_fogenable = 28,
    rs_specularenable = 29,
    rs_fogcolor = 34,
    // Takes a FogMode for fog worked out per pixel; rs_fogvertexmode takes one for fog worked out
    // per vertex.
    rs_fogtablemode = 35,
    // Start, end and density are floats carried bit for bit in the 32-bit value: 1.0f travels as
    // 0x3F800000. Converting the number instead of copying its bits gives a wildly wrong distance.
    rs_fogstart = 36,
    rs_fogend = 37,
    rs_fogdensity = 38,
    rs_rangefogenable = 48,
    rs_stencilenable = 52,
    rs_stencilfail = 53,
    rs_stencilzfail = 54,
    rs_stencilpass = 55,
    rs_stencilfunc = 56,
    rs_stencilref = 57,
    // Reference and masks serve both faces under two-sided stencil; the rs_ccw_ group has no
    // counterparts for them.
    rs_stencilmask = 58,
    rs_stencilwritemask = 59,
    rs_texturefactor = 60,
    // The wrap states of coordinate sets 1 to 7 are rs_wrap0 + n, which fills 129 to 135, right up
    // to rs_clipping.
    rs_wrap0 = 128,
    rs_clipping = 136,
    rs_lighting = 137,
    rs_ambient = 139,
    rs_fogvertexmode = 140,
    // Lets the four material source states pick vertex colours; with it off, lighting uses the
    // material's own colours.
    rs_colorvertex = 141,
    rs_localviewer = 142,
    rs_normalizenormals = 143,
    rs_diffusematerialsource = 145,
    rs_specularmaterialsource = 146,
    rs_ambientmaterialsource = 147,
    rs_emissivematerialsource = 148,
    rs_vertexblend = 151,
    // A bit mask with one bit per user clip plane, not an on/off switch.
    rs_clipplaneenable = 152,
    // The point sizes and scale factors are float bits too, like the fog distances.
    rs_pointsize = 154,
    rs_pointsize_min = 155,
    rs_pointspriteenable = 156,
    rs_pointscaleenable = 157,
    rs_pointscale_a = 158,
    rs_pointscale_b = 159,
    rs_pointscale_c = 160,
    rs_multisampleantialias = 161,
    rs_multisamplemask = 162,
    rs_pointsize_max = 166,
    // A mask of ColorWrite bits: 15 writes the four channels, 0 leaves the colour target
    // untouched.
    rs_colorwriteenable = 168,
    rs_blendop = 171,
    rs_scissortestenable = 174,
    // Float bits, as is rs_depthbias.
    rs_slopescaledepthbias = 175,
    // When on, the rs_ccw_ states below govern counter-clockwise triangles and the plain stencil
    // operations and function govern clockwise ones.
    rs_twosidedstencilmode = 185,
    rs_ccw_stencilfail = 186,
    rs_ccw_stencilzfail = 187,
    rs_ccw_stencilpass = 188,
    rs_ccw_stencilfunc = 189,
    rs_blendfactor = 193,
    rs_srgbwriteenable = 194,
    rs_depthbias = 195,
    // While this is off, alpha blends with the same factors and operation as colour, and the three
    // alpha states below have no effect.
    rs_separatealphablendenable = 206,
    rs_srcblendalpha = 207,
    rs_destblendalpha = 208,
    // The highest state number. DeviceState sizes its render array by render_state_limit, so a
    // higher state needs that bound raised with it.
    rs_blendopalpha = 209,
};
// Render states are numbered below this bound.
inline constexpr uint32_t render_state_limit = 210;

enum ZBufferType : uint32_t { zb_false = 0, zb_true = 1, zb_usew = 2 };
enum FillMode : uint32_t { fill_point = 1, fill_wireframe = 2, fill_solid = 3 };
enum ShadeMode : uint32_t { shade_flat = 1, shade_gouraud = 2 };
// Numbered from 1, so a zeroed state is not a valid factor and has to be given a starting value.
enum Blend : uint32_t {
    blend_zero = 1,
    blend_one = 2,
    blend_src_color = 3,
    blend_inv_src_color = 4,
    blend_src_alpha = 5,
    blend_inv_src_alpha = 6,
    blend_dest_alpha = 7,
    blend_inv_dest_alpha = 8,
    blend_dest_color = 9,
    blend_inv_dest_color = 10,
    blend_src_alpha_sat = 11,
    // The two "both" factors are given as the source factor and settle the destination factor as
    // well, overriding rs_destblend.
    blend_both_src_alpha = 12,
    blend_both_inv_src_alpha = 13,
    blend_blend_factor = 14,
    blend_inv_blend_factor = 15,
};
// Subtract takes destination from source; revsubtract takes source from destination.
enum BlendOp : uint32_t { blendop_add = 1, blendop_subtract = 2, blendop_revsubtract = 3, blendop_min = 4, blendop_max = 5 };
// Names the winding that is dropped, not the one that is kept.
enum Cull : uint32_t { cull_none = 1, cull_cw = 2, cull_ccw = 3 };
// The value less one is a bit set of less (1), equal (2) and greater (4): cmp_less_equal is 4, and
// 4 - 1 = 1 + 2. OpenGL's comparison constants run in the same order, from GL_NEVER up.
enum Cmp : uint32_t {
    cmp_never = 1,
    cmp_less = 2,
    cmp_equal = 3,
    cmp_less_equal = 4,
    cmp_greater = 5,
    cmp_not_equal = 6,
    cmp_greater_equal = 7,
    cmp_always = 8,
};
// The "sat" forms stop at the ends of the stencil range, while stencilop_incr and stencilop_decr
// wrap around.
enum StencilOp : uint32_t {
    stencilop_keep = 1,
    stencilop_zero = 2,
    stencilop_replace = 3,
    stencilop_incrsat = 4,
    stencilop_decrsat = 5,
    stencilop_invert = 6,
    stencilop_incr = 7,
    stencilop_decr = 8,
};
// The two exponential modes read rs_fogdensity; linear fog reads rs_fogstart and rs_fogend.
enum FogMode : uint32_t { fog_none = 0, fog_exp = 1, fog_exp2 = 2, fog_linear = 3 };
// color1 is the vertex's diffuse colour and color2 its specular colour.
enum MaterialColorSource : uint32_t { mcs_material = 0, mcs_color1 = 1, mcs_color2 = 2 };
enum ColorWrite : uint32_t { colorwrite_red = 1, colorwrite_green = 2, colorwrite_blue = 4, colorwrite_alpha = 8 };

// ---- texture stages and samplers -------------------------------------------------------------

inline constexpr uint32_t max_texture_stages = 8;
// Larger than the number of stages because pixel shaders can sample beyond the eight
// fixed-function stages; DeviceState sizes its texture bindings by this bound.
inline constexpr uint32_t max_samplers = 16;

// The numbers index the per-stage arrays of DeviceState directly, so the gaps must stay.
enum TextureStageState : uint32_t {
    tss_colorop = 1,
    tss_colorarg1 = 2,
    tss_colorarg2 = 3,
    tss_alphaop = 4,
    tss_alphaarg1 = 5,
    tss_alphaarg2 = 6,
    // The four matrix entries, and the luminance scale and offset further down, hold float bits.
    tss_bumpenvmat00 = 7,
    tss_bumpenvmat01 = 8,
    tss_bumpenvmat10 = 9,
    tss_bumpenvmat11 = 10,
    // The low 16 bits pick the vertex's coordinate set and the high bits a TexCoordGen: 0x10002 is
    // tci_cameraspacenormal with index 2. Split the value before using it as an index.
    tss_texcoordindex = 11,
    tss_bumpenvlscale = 22,
    tss_bumpenvloffset = 23,
    tss_texturetransformflags = 24,
    // The third argument, read by the three-operand operations top_multiplyadd and top_lerp.
    tss_colorarg0 = 26,
    tss_alphaarg0 = 27,
    // Chooses where the stage writes, ta_current or ta_temp; the next stage sees the result as
    // ta_current only in the first case.
    tss_resultarg = 28,
    tss_constant = 32,
};
// One above tss_constant, the highest state, so an array of this size can be indexed by state
// number.
inline constexpr uint32_t texture_stage_state_limit = 33;

enum TextureOp : uint32_t {
    // As the colour operation it ends the chain: this stage and the ones after it are skipped.
    top_disable = 1,
    top_selectarg1 = 2,
    top_selectarg2 = 3,
    top_modulate = 4,
    top_modulate2x = 5,
    top_modulate4x = 6,
    top_add = 7,
    // Adds and then subtracts 0.5, so a texture value of one half leaves the other argument
    // unchanged.
    top_addsigned = 8,
    top_addsigned2x = 9,
    top_subtract = 10,
    // Computes arg1 + arg2 - arg1 * arg2, which cannot exceed 1 for inputs from 0 to 1.
    top_addsmooth = 11,
    // The blend operations compute arg1 * a + arg2 * (1 - a), and their names tell where a comes
    // from.
    top_blenddiffusealpha = 12,
    top_blendtexturealpha = 13,
    top_blendfactoralpha = 14,
    // For colour already multiplied by its alpha: arg1 + arg2 * (1 - a), without scaling arg1
    // again.
    top_blendtexturealphapm = 15,
    top_blendcurrentalpha = 16,
    top_premodulate = 17,
    // The next four are for the colour operation: each takes the alpha or colour of arg1 as a
    // factor, straight or inverted, and adds the remaining part.
    top_modulatealpha_addcolor = 18,
    top_modulatecolor_addalpha = 19,
    top_modulateinvalpha_addcolor = 20,
    top_modulateinvcolor_addalpha = 21,
    top_bumpenvmap = 22,
    top_bumpenvmapluminance = 23,
    // Treats the colours as signed vectors and copies the dot product to every channel, alpha
    // included.
    top_dotproduct3 = 24,
    // Computes arg0 + arg1 * arg2.
    top_multiplyadd = 25,
    // Computes arg0 * arg1 + (1 - arg0) * arg2, so arg0 is the weight of arg1.
    top_lerp = 26,
};

// The low four bits are a source number and the bits above them modifiers. Apply ta_selectmask
// before comparing: ta_texture | ta_complement is 0x12, meaning one minus the texture.
enum TextureArg : uint32_t {
    ta_selectmask = 0x0000000F,
    ta_diffuse = 0,
    ta_current = 1,
    ta_texture = 2,
    ta_tfactor = 3,
    ta_specular = 4,
    ta_temp = 5,
    ta_constant = 6,
    ta_complement = 0x10,
    ta_alphareplicate = 0x20,
};

// High bits of tss_texcoordindex: generated coordinates.
enum TexCoordGen : uint32_t {
    // These are codes, not flags: 0x30000 holds the bits of both 0x10000 and 0x20000, so compare
    // the whole high part.
    tci_passthru = 0x00000,
    tci_cameraspacenormal = 0x10000,
    tci_cameraspaceposition = 0x20000,
    tci_cameraspacereflectionvector = 0x30000,
    tci_spheremap = 0x40000,
};

// A count from 0 to 4 with an optional flag on top: 259 is ttff_count3 | ttff_projected, which
// divides the first two coordinates by the third.
enum TextureTransformFlags : uint32_t {
    ttff_disable = 0,
    ttff_count1 = 1,
    ttff_count2 = 2,
    ttff_count3 = 3,
    ttff_count4 = 4,
    ttff_projected = 256,
};

enum SamplerState : uint32_t {
    samp_addressu = 1,
    samp_addressv = 2,
    samp_addressw = 3,
    samp_bordercolor = 4,
    samp_magfilter = 5,
    samp_minfilter = 6,
    samp_mipfilter = 7,
    // Float bits, unlike its integer neighbours.
    samp_mipmaplodbias = 8,
    // The most detailed level that may be used, counted from 0 for the full-size one, so a higher
    // number means a blurrier texture.
    samp_maxmiplevel = 9,
    samp_maxanisotropy = 10,
    samp_srgbtexture = 11,
    samp_elementindex = 12,
    samp_dmapoffset = 13,
};
// One above samp_dmapoffset, for arrays indexed by state number.
inline constexpr uint32_t sampler_state_limit = 14;

enum TextureAddress : uint32_t { taddress_wrap = 1, taddress_mirror = 2, taddress_clamp = 3, taddress_border = 4, taddress_mirroronce = 5 };
// texf_none is meant for the mip filter, where it turns mipmapping off.
enum TextureFilter : uint32_t {
    texf_none = 0,
    texf_point = 1,
    texf_linear = 2,
    texf_anisotropic = 3,
    texf_pyramidalquad = 6,
    texf_gaussianquad = 7,
};

// ---- transforms, primitives, vertex formats --------------------------------------------------

enum TransformType : uint32_t {
    ts_view = 2,
    ts_projection = 3,
    // The texture matrices of the other stages follow as ts_texture0 + stage, up to 23 for stage
    // 7.
    ts_texture0 = 16,
    ts_world = 256,
};

// For n primitives the vertex counts are n, 2n, n + 1, 3n, n + 2 and n + 2, in the order below.
// Two triangles take 6 vertices as a list but 4 as a strip or fan.
enum PrimitiveType : uint32_t {
    pt_pointlist = 1,
    pt_linelist = 2,
    pt_linestrip = 3,
    pt_trianglelist = 4,
    pt_trianglestrip = 5,
    pt_trianglefan = 6,
};

// Flexible vertex format bits.
enum Fvf : uint32_t {
    fvf_xyz = 0x002,
    // Positions already in screen space with a reciprocal w; they bypass the transforms and
    // lighting.
    fvf_xyzrhw = 0x004,
    fvf_xyzb1 = 0x006,
    fvf_xyzb2 = 0x008,
    fvf_xyzb3 = 0x00A,
    fvf_xyzb4 = 0x00C,
    fvf_xyzb5 = 0x00E,
    fvf_xyzw = 0x4002,
    // The union of the position codes' bits. fvf_xyzw shares bit 0x002 with fvf_xyz and differs
    // just in 0x4000, so leaving that bit out would read 16-byte positions as 12.
    fvf_position_mask = 0x400E,
    fvf_normal = 0x010,
    fvf_psize = 0x020,
    fvf_diffuse = 0x040,
    fvf_specular = 0x080,
    fvf_texcount_mask = 0xF00,
    // A shift count, not a flag; it must not be combined into an FVF.
    fvf_texcount_shift = 8,
    fvf_tex0 = 0x000,
    fvf_tex1 = 0x100,
    fvf_tex2 = 0x200,
    fvf_tex3 = 0x300,
    fvf_tex4 = 0x400,
    fvf_tex5 = 0x500,
    fvf_tex6 = 0x600,
    fvf_tex7 = 0x700,
    fvf_tex8 = 0x800,
    // This and fvf_lastbeta_color change how the last blend value is read, as four packed bytes
    // instead of a float. Both take 4 bytes, so fvf_vertex_size need not look at them.
    fvf_lastbeta_ubyte4 = 0x1000,
    fvf_lastbeta_color = 0x8000,
};

// The size code of texture-coordinate set `index` sits in bits 16 + 2 index of an FVF:
// 0 two floats, 1 three, 2 four, 3 one.
constexpr uint32_t fvf_texcoord_size1(uint32_t index) { return 3u << (index * 2 + 16); }
// Two floats is code 0, so the index plays no part; the function lets calls spell out the size for
// each set alike.
constexpr uint32_t fvf_texcoord_size2(uint32_t index) { return 0u; }
// For set 1 this is 1 << 18, or 0x40000. The index must be below 8, as in the other size
// functions.
constexpr uint32_t fvf_texcoord_size3(uint32_t index) { return 1u << (index * 2 + 16); }
constexpr uint32_t fvf_texcoord_size4(uint32_t index) { return 2u << (index * 2 + 16); }

// Floats of texture-coordinate set `index` of an FVF.
uint32_t fvf_texcoord_floats(uint32_t fvf, uint32_t index);
// Bytes per vertex of an FVF; 0 for 0.
uint32_t fvf_vertex_size(uint32_t fvf);

// The number after the base type is the component count, and a trailing n marks integers scaled to
// the unit range instead of being passed as whole numbers.
enum DeclType : uint8_t {
    decltype_float1 = 0,
    decltype_float2 = 1,
    decltype_float3 = 2,
    decltype_float4 = 3,
    // Four bytes packed as 0xAARRGGBB and delivered as red, green, blue, alpha, so the byte order
    // differs from decltype_ubyte4n.
    decltype_color = 4,
    decltype_ubyte4 = 5,
    decltype_short2 = 6,
    decltype_short4 = 7,
    decltype_ubyte4n = 8,
    decltype_short2n = 9,
    decltype_short4n = 10,
    decltype_ushort2n = 11,
    decltype_ushort4n = 12,
    decltype_udec3 = 13,
    decltype_dec3n = 14,
    decltype_float16_2 = 15,
    decltype_float16_4 = 16,
    decltype_unused = 17,
};
enum DeclMethod : uint8_t { declmethod_default = 0 };
enum DeclUsage : uint8_t {
    declusage_position = 0,
    declusage_blendweight = 1,
    declusage_blendindices = 2,
    declusage_normal = 3,
    declusage_psize = 4,
    declusage_texcoord = 5,
    declusage_tangent = 6,
    declusage_binormal = 7,
    declusage_tessfactor = 8,
    // A position already transformed, the declaration's counterpart of fvf_xyzrhw.
    declusage_positiont = 9,
    declusage_color = 10,
    declusage_fog = 11,
    declusage_depth = 12,
    declusage_sample = 13,
};

// One element of a vertex declaration; an array ends with decl_end().
struct VertexElement {
    uint16_t stream;
    // Bytes from the start of the vertex within its own stream, not from the start of the whole
    // declaration.
    uint16_t offset;
    uint8_t type;
    uint8_t method;
    uint8_t usage;
    // Tells apart elements of the same usage, such as texture coordinates 0 and 1.
    uint8_t usage_index;
};
// Stream 0xFF marks the end; it lies far above the last usable stream. Code walking a declaration
// must stop here, since the array carries no length.
constexpr VertexElement decl_end() { return {0xFF, 0, decltype_unused, 0, 0, 0}; }

// ---- resources -------------------------------------------------------------------------------

enum Format : uint32_t {
    fmt_unknown = 0,
    fmt_r8g8b8 = 20,
    fmt_a8r8g8b8 = 21,
    fmt_x8r8g8b8 = 22,
    fmt_r5g6b5 = 23,
    fmt_x1r5g5b5 = 24,
    fmt_a1r5g5b5 = 25,
    fmt_a4r4g4b4 = 26,
    fmt_r3g3b2 = 27,
    fmt_a8 = 28,
    fmt_a8r3g3b2 = 29,
    fmt_x4r4g4b4 = 30,
    fmt_a2b10g10r10 = 31,
    fmt_a8b8g8r8 = 32,
    fmt_x8b8g8r8 = 33,
    fmt_g16r16 = 34,
    fmt_a2r10g10b10 = 35,
    fmt_a16b16g16r16 = 36,
    fmt_a8p8 = 40,
    fmt_p8 = 41,
    fmt_l8 = 50,
    fmt_a8l8 = 51,
    fmt_a4l4 = 52,
    fmt_v8u8 = 60,
    fmt_l6v5u5 = 61,
    fmt_x8l8v8u8 = 62,
    fmt_q8w8v8u8 = 63,
    fmt_v16u16 = 64,
    fmt_a2w10v10u10 = 67,
    // format_is_depth treats the numbers from here to fmt_d16 as one run of depth formats, so a
    // colour format must not be numbered between them.
    fmt_d16_lockable = 70,
    fmt_d32 = 71,
    fmt_d15s1 = 73,
    fmt_d24s8 = 75,
    fmt_d24x8 = 77,
    fmt_d24x4s4 = 79,
    fmt_d16 = 80,
    fmt_l16 = 81,
    fmt_d32f_lockable = 82,
    fmt_d24fs8 = 83,
    fmt_vertexdata = 100,
    fmt_index16 = 101,
    fmt_index32 = 102,
    fmt_q16w16v16u16 = 110,
    fmt_r16f = 111,
    fmt_g16r16f = 112,
    fmt_a16b16g16r16f = 113,
    fmt_r32f = 114,
    fmt_g32r32f = 115,
    fmt_a32b32g32r32f = 116,
    // The DXT formats are four-character codes, first letter in the lowest byte: 0x44, 0x58, 0x54,
    // 0x31 spell DXT1. They lie far outside the small numbers above, so a Format cannot index a
    // table directly.
    fmt_dxt1 = 0x31545844,
    fmt_dxt2 = 0x32545844,
    fmt_dxt3 = 0x33545844,
    fmt_dxt4 = 0x34545844,
    fmt_dxt5 = 0x35545844,
};

// Bits per pixel of a format (4 for DXT1, 8 for the other block formats); 0 when unknown.
uint32_t format_bits(uint32_t format);
bool format_is_block_compressed(uint32_t format);
// Also true for formats that carry stencil bits, such as fmt_d24s8.
bool format_is_depth(uint32_t format);
// Bytes of one row of pixels (of blocks, for the compressed formats) `width` pixels wide.
uint32_t format_pitch(uint32_t format, uint32_t width);
// Rows of pixels (of 4-pixel blocks, for the compressed formats) of a level `height` high.
uint32_t format_rows(uint32_t format, uint32_t height);

// Resources in pool_default must be released before a device reset and created anew; managed ones
// survive it.
enum Pool : uint32_t { pool_default = 0, pool_managed = 1, pool_systemmem = 2, pool_scratch = 3 };

enum Usage : uint32_t {
    usage_rendertarget = 0x1,
    usage_depthstencil = 0x2,
    usage_writeonly = 0x8,
    usage_softwareprocessing = 0x10,
    usage_donotclip = 0x20,
    usage_points = 0x40,
    usage_dynamic = 0x200,
    usage_autogenmipmap = 0x400,
    usage_query_postpixelshader_blending = 0x80000,
};

enum Lock : uint32_t {
    lock_readonly = 0x10,
    lock_nosyslock = 0x800,
    // A promise by the caller not to touch data that earlier draws still use, so the lock need not
    // wait for them.
    lock_nooverwrite = 0x1000,
    // Gives up the whole old content, so the caller must rewrite whatever later draws read.
    lock_discard = 0x2000,
    lock_donotwait = 0x4000,
    lock_no_dirty_update = 0x8000,
};

enum ResourceType : uint32_t {
    rtype_surface = 1,
    rtype_volume = 2,
    rtype_texture = 3,
    rtype_volumetexture = 4,
    rtype_cubetexture = 5,
    rtype_vertexbuffer = 6,
    rtype_indexbuffer = 7,
};

// The order matches OpenGL's cube map targets, so a face number can be added to
// GL_TEXTURE_CUBE_MAP_POSITIVE_X.
enum CubeFace : uint32_t {
    cube_positive_x = 0,
    cube_negative_x = 1,
    cube_positive_y = 2,
    cube_negative_y = 3,
    cube_positive_z = 4,
    cube_negative_z = 5,
};

enum ClearFlags : uint32_t { clear_target = 1, clear_zbuffer = 2, clear_stencil = 4 };

// An event query is issued with issue_end alone; an occlusion query counts the pixels drawn
// between issue_begin and issue_end.
enum QueryType : uint32_t { query_event = 8, query_occlusion = 9 };
enum QueryIssue : uint32_t { issue_end = 1, issue_begin = 2 };
enum QueryGetData : uint32_t { getdata_flush = 1 };

// Numbered from 1, so a zeroed Light has no valid type.
enum LightType : uint32_t { light_point = 1, light_spot = 2, light_directional = 3 };

enum DeviceType : uint32_t { devtype_hal = 1, devtype_ref = 2, devtype_sw = 3 };

// The software, hardware and mixed vertex processing flags exclude one another; the rest can be
// combined with whichever is chosen.
enum CreateFlags : uint32_t {
    create_fpu_preserve = 0x02,
    create_multithreaded = 0x04,
    create_pure_device = 0x10,
    create_software_vertexprocessing = 0x20,
    create_hardware_vertexprocessing = 0x40,
    create_mixed_vertexprocessing = 0x80,
};

enum SwapEffect : uint32_t { swap_discard = 1, swap_flip = 2, swap_copy = 3 };
// The value of present_interval_immediate needs bit 31, which the unsigned underlying type
// provides.
enum PresentInterval : uint32_t { present_interval_default = 0, present_interval_one = 1, present_interval_immediate = 0x80000000 };
// Types 2 to 16 are the sample counts.
enum MultisampleType : uint32_t {
    multisample_none = 0,
    multisample_nonmaskable = 1,
    multisample_2_samples = 2,
    multisample_3_samples = 3,
    multisample_4_samples = 4,
    multisample_5_samples = 5,
    multisample_6_samples = 6,
    multisample_7_samples = 7,
    multisample_8_samples = 8,
    multisample_9_samples = 9,
    multisample_10_samples = 10,
    multisample_11_samples = 11,
    multisample_12_samples = 12,
    multisample_13_samples = 13,
    multisample_14_samples = 14,
    multisample_15_samples = 15,
    multisample_16_samples = 16,
};

// ---- records ---------------------------------------------------------------------------------

// A 4x4 matrix used with row vectors (v' = v M): m[3][0..2] is the translation.
struct Matrix {
    // Row first. Stored this way for row vectors, the 16 floats have the layout OpenGL expects for
    // column vectors, translation in elements 12 to 14, so no transpose is needed.
    float m[4][4];
};
// Matrix{} is all zeros and would collapse every point to the origin; use this where a transform
// should do nothing.
Matrix identity_matrix();
// With row vectors the left factor acts first, so the full chain reads world * view * projection.
Matrix operator*(const Matrix& a, const Matrix& b);

struct ColorValue {
    float r, g, b, a;
};
// 0xAARRGGBB to four floats of byte / 255.
ColorValue color_value(uint32_t argb);

struct Vector3 {
    float x, y, z;
};

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    // The exponent of the specular highlight: larger values make it smaller and sharper.
    float power;
};

struct Light {
    uint32_t type;  // LightType
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    // Has no bearing on a directional light, just as direction has none on a point light.
    Vector3 position;
    Vector3 direction;
    float range;
    float falloff;
    // The three factors give 1 / (a0 + a1 d + a2 d * d) at distance d: with 1, 0 and 0.25, a light
    // 2 units away keeps half its strength.
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;  // inner cone, radians
    float phi;    // outer cone, radians
};
// Bounds the lights enabled together, not the light indices; DeviceState::lights may hold more
// slots.
inline constexpr uint32_t max_active_lights = 8;

struct Viewport {
    uint32_t x, y, width, height;
    float min_z, max_z;
};

struct Rect {
    // The right and bottom edges lie outside the rectangle, so its width is right - left.
    int32_t left, top, right, bottom;
};

struct Box {
    // The depth pair comes after the four edges, which matters when a box is filled by position.
    uint32_t left, top, right, bottom, front, back;
};

struct LockedRect {
    // Bytes from one row to the next, to be used for stepping in place of a computed width, since
    // rows may be padded. For block-compressed formats a row is a row of blocks.
    int32_t pitch;
    void* bits;
};

struct LockedBox {
    int32_t row_pitch;
    // Bytes from one depth slice to the next; a texel's row starts at z * slice_pitch + y *
    // row_pitch.
    int32_t slice_pitch;
    void* bits;
};

struct SurfaceDesc {
    uint32_t format;
    uint32_t type;  // ResourceType
    uint32_t usage;
    uint32_t pool;
    uint32_t multisample_type;
    uint32_t multisample_quality;
    uint32_t width;
    uint32_t height;
};

struct VolumeDesc {
    uint32_t format;
    uint32_t type;
    uint32_t usage;
    uint32_t pool;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
};

struct BufferDesc {
    uint32_t format;  // fmt_vertexdata, fmt_index16 or fmt_index32
    uint32_t type;    // ResourceType
    uint32_t usage;
    uint32_t pool;
    uint32_t size;    // bytes
    uint32_t fvf;     // vertex buffers only
};

struct DisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t refresh_rate;
    uint32_t format;
};

struct GammaRamp {
    // Entries span 0 to 65535, so an unchanged ramp holds i * 257: 255 * 257 = 65535.
    uint16_t red[256];
    uint16_t green[256];
    uint16_t blue[256];
};

struct PresentParameters {
    uint32_t back_buffer_width;
    uint32_t back_buffer_height;
    uint32_t back_buffer_format;
    uint32_t back_buffer_count;
    uint32_t multisample_type;
    uint32_t multisample_quality;
    uint32_t swap_effect;
    void* device_window;  // platform::WindowHandle
    // A 32-bit integer used as a boolean; test it against zero, not against 1.
    int32_t windowed;
    int32_t enable_auto_depth_stencil;
    // Matters only when enable_auto_depth_stencil is nonzero.
    uint32_t auto_depth_stencil_format;
    uint32_t flags;
    uint32_t fullscreen_refresh_rate;
    uint32_t presentation_interval;
};

struct AdapterIdentifier {
    char driver[512];
    char description[512];
    char device_name[32];
    uint32_t driver_version_low;
    uint32_t driver_version_high;
    uint32_t vendor_id;
    uint32_t device_id;
    uint32_t sub_sys_id;
    uint32_t revision;
    uint8_t device_identifier[16];
    uint32_t whql_level;
};

// Capability bits the game reads.
enum RasterCaps : uint32_t {
    pmisc_dither = 0x1,
    prastercaps_ztest = 0x10,
    prastercaps_fogvertex = 0x80,
    prastercaps_fogtable = 0x100,
    prastercaps_mipmaplodbias = 0x2000,
    prastercaps_fogrange = 0x10000,
    prastercaps_anisotropy = 0x20000,
    prastercaps_wbuffer = 0x40000,
    prastercaps_wfog = 0x100000,
    prastercaps_zfog = 0x200000,
    prastercaps_scissortest = 0x1000000,
    prastercaps_slopescaledepthbias = 0x2000000,
    prastercaps_depthbias = 0x4000000,
};
// Separate bits listed out of numeric order; test each with a bitwise and against Caps::dev_caps.
enum DevCaps : uint32_t {
    devcaps_hwtransformandlight = 0x10000,
    devcaps_puredevice = 0x100000,
    devcaps_hwrasterization = 0x80000,
};
enum TextureCaps : uint32_t {
    ptexturecaps_perspective = 0x1,
    ptexturecaps_alpha = 0x4,
    ptexturecaps_mipmap = 0x4000,
    ptexturecaps_volumemap = 0x2000,
    ptexturecaps_cubemap = 0x800,
    ptexturecaps_mipvolumemap = 0x8000,
    ptexturecaps_mipcubemap = 0x10000,
};
enum Caps2 : uint32_t { caps2_fullscreengamma = 0x20000, caps2_canautogenmipmap = 0x40000000, caps2_dynamictextures = 0x20000000 };

// Shader versions as the caps carry them: major in bits 8-15, minor in bits 0-7.
constexpr uint32_t vs_version(uint32_t major, uint32_t minor) { return 0xFFFE0000u | (major << 8) | minor; }
// The upper half differs from vs_version, so 2.0 is 0xFFFF0200 here and 0xFFFE0200 there. Versions
// of the same kind compare in order with >=, but a vertex version must not be compared with a
// pixel version.
constexpr uint32_t ps_version(uint32_t major, uint32_t minor) { return 0xFFFF0000u | (major << 8) | minor; }

struct Caps {
    uint32_t device_type;
    uint32_t adapter_ordinal;
    uint32_t caps;
    uint32_t caps2;
    uint32_t caps3;
    uint32_t presentation_intervals;
    uint32_t cursor_caps;
    uint32_t dev_caps;
    uint32_t primitive_misc_caps;
    // Holds RasterCaps bits; dev_caps, texture_caps and caps2 likewise take the enumerations named
    // after them.
    uint32_t raster_caps;
    uint32_t z_cmp_caps;
    uint32_t src_blend_caps;
    uint32_t dest_blend_caps;
    uint32_t alpha_cmp_caps;
    uint32_t shade_caps;
    uint32_t texture_caps;
    uint32_t texture_filter_caps;
    uint32_t cube_texture_filter_caps;
    uint32_t volume_texture_filter_caps;
    uint32_t texture_address_caps;
    uint32_t volume_texture_address_caps;
    uint32_t line_caps;
    uint32_t max_texture_width;
    uint32_t max_texture_height;
    uint32_t max_volume_extent;
    uint32_t max_texture_repeat;
    uint32_t max_texture_aspect_ratio;
    uint32_t max_anisotropy;
    float max_vertex_w;
    uint32_t stencil_caps;
    uint32_t fvf_caps;
    uint32_t texture_op_caps;
    // The stages that can be chained, whereas the next member counts the textures that can be
    // bound among them at once.
    uint32_t max_texture_blend_stages;
    uint32_t max_simultaneous_textures;
    uint32_t vertex_processing_caps;
    // Within Caps this name hides the constant max_active_lights of the namespace.
    uint32_t max_active_lights;
    uint32_t max_user_clip_planes;
    uint32_t max_vertex_blend_matrices;
    uint32_t max_vertex_blend_matrix_index;
    float max_point_size;
    uint32_t max_primitive_count;
    uint32_t max_vertex_index;
    uint32_t max_streams;
    uint32_t max_stream_stride;
    // Compare with vs_version(major, minor), not with a bare number such as 2, because the upper
    // half is set.
    uint32_t vertex_shader_version;
    // Counts four-float registers, not single floats.
    uint32_t max_vertex_shader_const;
    uint32_t pixel_shader_version;
    float pixel_shader_1x_max_value;
    uint32_t dev_caps2;
    uint32_t num_simultaneous_rts;
    uint32_t stretch_rect_filter_caps;
};

}  // namespace platform::gpu
