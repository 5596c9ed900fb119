/*
 * Answers questions about the packed 32-bit values of the graphics device: the name of a result
 * code, the bytes of a vertex format, the storage of a surface format, and the float form of a
 * packed colour, plus the two basic matrix operations. The functions keep no state between calls,
 * so they can be called in whatever order suits. The surface size functions build on each other:
 * format_pitch and format_rows both ask format_is_block_compressed whether to count in 4x4 blocks,
 * and pitch times rows gives the bytes of one level. Unrecognised result codes and formats yield
 * "Unknown" or 0 instead of an error.
 */
#include "platform/gpu/device_types.h"

namespace platform::gpu {

namespace {

struct ResultName {
    Result result;
    const char* name;
};

// Searched from the top by error_name, so the order carries no meaning; a code added to the header
// but not here is reported as "Unknown".
constexpr ResultName result_names[] = {
    {ok, "S_OK"},
    {ok_false, "S_FALSE"},
    {ok_no_autogen, "D3DOK_NOAUTOGEN"},
    {err_wrong_texture_format, "D3DERR_WRONGTEXTUREFORMAT"},
    {err_unsupported_color_operation, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
    {err_unsupported_color_arg, "D3DERR_UNSUPPORTEDCOLORARG"},
    {err_unsupported_alpha_operation, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
    {err_unsupported_alpha_arg, "D3DERR_UNSUPPORTEDALPHAARG"},
    {err_too_many_operations, "D3DERR_TOOMANYOPERATIONS"},
    {err_conflicting_texture_filter, "D3DERR_CONFLICTINGTEXTUREFILTER"},
    {err_unsupported_factor_value, "D3DERR_UNSUPPORTEDFACTORVALUE"},
    {err_conflicting_render_state, "D3DERR_CONFLICTINGRENDERSTATE"},
    {err_unsupported_texture_filter, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
    {err_conflicting_texture_palette, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
    {err_driver_internal_error, "D3DERR_DRIVERINTERNALERROR"},
    {err_not_found, "D3DERR_NOTFOUND"},
    {err_more_data, "D3DERR_MOREDATA"},
    {err_device_lost, "D3DERR_DEVICELOST"},
    {err_device_not_reset, "D3DERR_DEVICENOTRESET"},
    {err_not_available, "D3DERR_NOTAVAILABLE"},
    {err_invalid_device, "D3DERR_INVALIDDEVICE"},
    {err_invalid_call, "D3DERR_INVALIDCALL"},
    {err_driver_invalid_call, "D3DERR_DRIVERINVALIDCALL"},
    {err_out_of_video_memory, "D3DERR_OUTOFVIDEOMEMORY"},
    {err_was_still_drawing, "D3DERR_WASSTILLDRAWING"},
    {err_invalid_data, "D3DXERR_INVALIDDATA"},
    {err_not_implemented, "E_NOTIMPL"},
    {err_fail, "E_FAIL"},
    {err_out_of_memory, "E_OUTOFMEMORY"},
    {err_invalid_arg, "E_INVALIDARG"},
};

}  // namespace

// The result points at a string literal, which lives as long as the program and must not be freed.
const char* error_name(Result result)
{
    for (const ResultName& entry : result_names) {
        if (entry.result == result)
            return entry.name;
    }
    return "Unknown";
}

uint32_t fvf_texcoord_floats(uint32_t fvf, uint32_t index)
{
    // Indexed by the two-bit size code, where 0 means two floats, so an FVF with no size bits set
    // describes ordinary 2D coordinates.
    static constexpr uint32_t floats_by_code[4] = {2, 3, 4, 1};
    // The index must stay within 0 to 7: set 7 uses bits 30 and 31, and a shift by 32 would be
    // undefined. With fvf 0x00010100, set 0 has code 1 and so three floats.
    return floats_by_code[(fvf >> (index * 2 + 16)) & 3];
}

// Adds up the parts the bits announce. For fvf_xyz | fvf_normal | fvf_diffuse | fvf_tex1 (0x152)
// that is 12 + 12 + 4 + 8 = 36 bytes.
uint32_t fvf_vertex_size(uint32_t fvf)
{
    uint32_t size = 0;
    // The position is a code within the mask, not a set of flags: fvf_xyzb1 (0x006) contains the
    // bits of both fvf_xyz and fvf_xyzrhw, so the masked value has to be compared whole. Each
    // blend weight adds 4 bytes to the 12 of x, y, z.
    switch (fvf & fvf_position_mask) {
    case fvf_xyz: size = 12; break;
    case fvf_xyzrhw: size = 16; break;
    case fvf_xyzw: size = 16; break;
    case fvf_xyzb1: size = 16; break;
    case fvf_xyzb2: size = 20; break;
    case fvf_xyzb3: size = 24; break;
    case fvf_xyzb4: size = 28; break;
    case fvf_xyzb5: size = 32; break;
    default: break;
    }
    if (fvf & fvf_normal)
        size += 12;
    if (fvf & fvf_psize)
        size += 4;
    if (fvf & fvf_diffuse)
        size += 4;
    if (fvf & fvf_specular)
        size += 4;
    const uint32_t sets = (fvf & fvf_texcount_mask) >> fvf_texcount_shift;
    // The count field has four bits and can hold up to 15; the bound of 8 keeps the shift in
    // fvf_texcoord_floats below 32.
    for (uint32_t i = 0; i < sets && i < 8; ++i)
        size += 4 * fvf_texcoord_floats(fvf, i);
    return size;
}

uint32_t format_bits(uint32_t format)
{
    switch (format) {
    case fmt_a8r8g8b8: case fmt_x8r8g8b8: case fmt_a2b10g10r10: case fmt_a8b8g8r8: case fmt_x8b8g8r8:
    case fmt_g16r16: case fmt_a2r10g10b10: case fmt_x8l8v8u8: case fmt_q8w8v8u8: case fmt_v16u16:
    case fmt_a2w10v10u10: case fmt_d32: case fmt_d24s8: case fmt_d24x8: case fmt_d24x4s4: case fmt_d32f_lockable:
    case fmt_d24fs8: case fmt_g16r16f: case fmt_r32f: case fmt_index32:
        return 32;
    case fmt_r8g8b8:
        return 24;
    case fmt_r5g6b5: case fmt_x1r5g5b5: case fmt_a1r5g5b5: case fmt_a4r4g4b4: case fmt_a8r3g3b2:
    case fmt_x4r4g4b4: case fmt_a8p8: case fmt_a8l8: case fmt_v8u8: case fmt_l6v5u5: case fmt_d16_lockable:
    case fmt_d15s1: case fmt_d16: case fmt_l16: case fmt_r16f: case fmt_index16:
        return 16;
    case fmt_r3g3b2: case fmt_a8: case fmt_p8: case fmt_l8: case fmt_a4l4:
        return 8;
    case fmt_a16b16g16r16: case fmt_q16w16v16u16: case fmt_a16b16g16r16f: case fmt_g32r32f:
        return 64;
    case fmt_a32b32g32r32f:
        return 128;
    // An average over the block: 8 bytes for 16 pixels is 4 bits each, and the 16-byte blocks of
    // the other DXT formats give 8.
    case fmt_dxt1:
        return 4;
    case fmt_dxt2: case fmt_dxt3: case fmt_dxt4: case fmt_dxt5:
        return 8;
    default:
        return 0;
    }
}

bool format_is_block_compressed(uint32_t format)
{
    return format == fmt_dxt1 || format == fmt_dxt2 || format == fmt_dxt3 || format == fmt_dxt4 || format == fmt_dxt5;
}

bool format_is_depth(uint32_t format)
{
    // The range test relies on the numbering of Format, where 70 to 80 holds just depth formats.
    // fmt_l16 (81) is a colour format, so the two depth formats after it are named singly.
    return (format >= fmt_d16_lockable && format <= fmt_d16) || format == fmt_d32f_lockable || format == fmt_d24fs8;
}

uint32_t format_pitch(uint32_t format, uint32_t width)
{
    // Rounds up to whole blocks, since a partly covered block is stored in full: a DXT1 row 5
    // pixels wide takes 2 blocks, or 16 bytes.
    if (format_is_block_compressed(format))
        return ((width + 3) / 4) * (format == fmt_dxt1 ? 8 : 16);
    // Multiplies before dividing to keep the fraction, and adds no padding: 3 pixels of fmt_r8g8b8
    // give 9 bytes.
    return width * format_bits(format) / 8;
}

uint32_t format_rows(uint32_t format, uint32_t height)
{
    // Small mip levels still take a full block row: heights 1 to 4 give 1, height 5 gives 2.
    return format_is_block_compressed(format) ? (height + 3) / 4 : height;
}

Matrix identity_matrix()
{
    Matrix m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    // The product is built apart from the operands, so assigning it back to one of them, as in a =
    // a * b, reads no half-written values.
    Matrix r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

ColorValue color_value(uint32_t argb)
{
    // Alpha comes first in the packed value but last in ColorValue. 0xFF804020 becomes r 128/255,
    // g 64/255, b 32/255 and a 1.0; the shift by 24 leaves just the alpha byte, so it needs no
    // mask.
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
        static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

}  // namespace platform::gpu
