/*
 * Translates a device surface format into what GL needs to store, upload and sample it, and works
 * out how many samples such a format can have. One switch in gl_format holds the whole mapping,
 * with small helpers filling the entries. gl_max_samples goes through that switch for colour
 * formats and past it for depth formats, and its result is the limit multisample_fits compares
 * against. Only gl_max_samples calls GL, so it alone needs a current context.
 */
#include "platform/gpu/gl_formats.h"

#include <algorithm>

#include "platform/gpu/device_types.h"

namespace platform::gpu {

namespace {

constexpr GLint rgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
// Alpha reads as one whatever is stored, for formats that have no alpha or whose alpha bits are
// undefined.
constexpr GLint rgb1[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};

GlFormat plain(GLenum internal, GLenum format, GLenum type, const GLint (&swizzle)[4])
{
    return {internal, format, type, {swizzle[0], swizzle[1], swizzle[2], swizzle[3]}, false};
}

GlFormat swizzled(GLenum internal, GLenum format, GLenum type, GLint r, GLint g, GLint b, GLint a)
{
    return {internal, format, type, {r, g, b, a}, false};
}

// Format and type stay 0 because the compressed upload calls take only the internal format and a
// byte count.
GlFormat compressed(GLenum internal)
{
    return {internal, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, true};
}

}  // namespace

// Writes *out only for a listed format; on false it is left as it was.
bool gl_format(uint32_t format, GlFormat* out)
{
    // Memory layouts are little-endian words: A8R8G8B8 is the bytes B, G, R, A.
    switch (format) {
    // A _REV type puts the first component in the lowest bits. With GL_BGRA the word 0xFF112233
    // therefore gives blue 0x33, green 0x22, red 0x11 and alpha 0xFF.
    case fmt_a8r8g8b8: *out = plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgba); return true;
    case fmt_x8r8g8b8: *out = plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rgb1); return true;
    case fmt_a8b8g8r8: *out = plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, rgba); return true;
    case fmt_x8b8g8r8: *out = plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, rgb1); return true;
    case fmt_r8g8b8: *out = plain(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, rgb1); return true;
    // Without _REV the first component takes the highest bits, so GL_RGB puts red in bits 11 to
    // 15.
    case fmt_r5g6b5: *out = plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, rgb1); return true;
    case fmt_a1r5g5b5: *out = plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgba); return true;
    case fmt_x1r5g5b5: *out = plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, rgb1); return true;
    case fmt_a4r4g4b4: *out = plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, rgba); return true;
    case fmt_x4r4g4b4: *out = plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, rgb1); return true;
    case fmt_a2r10g10b10: *out = plain(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, rgba); return true;
    case fmt_a2b10g10r10: *out = plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, rgba); return true;
    // The single channel is stored as red and the swizzle moves it to alpha, leaving colour black.
    case fmt_a8: *out = swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED); return true;
    case fmt_l8: *out = swizzled(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE); return true;
    case fmt_l16: *out = swizzled(GL_R16, GL_RED, GL_UNSIGNED_SHORT, GL_RED, GL_RED, GL_RED, GL_ONE); return true;
    // The low byte is luminance and lands in red, the high byte is alpha and lands in green; the
    // swizzle spreads them out again.
    case fmt_a8l8: *out = swizzled(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN); return true;
    case fmt_g16r16: *out = plain(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, rgb1); return true;
    case fmt_a16b16g16r16: *out = plain(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, rgba); return true;
    case fmt_r16f: *out = swizzled(GL_R16F, GL_RED, GL_HALF_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE); return true;
    case fmt_g16r16f: *out = swizzled(GL_RG16F, GL_RG, GL_HALF_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case fmt_a16b16g16r16f: *out = plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, rgba); return true;
    case fmt_r32f: *out = swizzled(GL_R32F, GL_RED, GL_FLOAT, GL_RED, GL_ONE, GL_ONE, GL_ONE); return true;
    case fmt_g32r32f: *out = swizzled(GL_RG32F, GL_RG, GL_FLOAT, GL_RED, GL_GREEN, GL_ONE, GL_ONE); return true;
    case fmt_a32b32g32r32f: *out = plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, rgba); return true;
    case fmt_v8u8: *out = plain(GL_RG8_SNORM, GL_RG, GL_BYTE, rgb1); return true;
    case fmt_q8w8v8u8: *out = plain(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, rgba); return true;
    case fmt_dxt1: *out = compressed(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT); return true;
    // Each pair shares one block layout; the formats differ only in whether colour is
    // premultiplied by alpha, which does not affect storage.
    case fmt_dxt2:
    case fmt_dxt3: *out = compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT); return true;
    case fmt_dxt4:
    case fmt_dxt5: *out = compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT); return true;
    default: return false;
    }
}

uint32_t gl_max_samples(uint32_t format)
{
    GlFormat gl{};
    // Depth is tested first because the switch in gl_format lists no depth format and would refuse
    // it.
    if (format_is_depth(format))
        gl.internal_format = GL_DEPTH24_STENCIL8;
    else if (!gl_format(format, &gl) || gl.compressed)
        return 0;
    GLint most = 0;
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        // The sample counts come largest first; a format that cannot be drawn to has none.
        GLint counts = 0;
        glGetInternalformativ(GL_RENDERBUFFER, gl.internal_format, GL_NUM_SAMPLE_COUNTS, 1, &counts);
        if (counts > 0)
            glGetInternalformativ(GL_RENDERBUFFER, gl.internal_format, GL_SAMPLES, 1, &most);
    } else {
        // Without the per-format query, the context's general limit is used for each format.
        glGetIntegerv(GL_MAX_SAMPLES, &most);
    }
    return static_cast<uint32_t>(std::max(most, 0));
}

// The type's value is itself the sample count: type 4 fits a limit of 8 but not one of 2. A limit
// of 0 leaves only multisample_none.
bool multisample_fits(uint32_t type, uint32_t max_samples)
{
    return type == multisample_none
        || (type >= multisample_2_samples && type <= multisample_16_samples && type <= max_samples);
}

}  // namespace platform::gpu
