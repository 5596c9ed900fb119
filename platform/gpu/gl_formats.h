// How each surface format is stored in OpenGL: internal format, upload format and type, and the
// swizzle that makes GL return what the device's format means (luminance, missing alpha).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace platform::gpu {

struct GlFormat {
    GLenum internal_format;
    GLenum format;   // upload format; 0 for compressed
    GLenum type;     // upload type; 0 for compressed
    GLint swizzle[4];
    bool compressed;
};

// False when the format cannot be a GL texture.
bool gl_format(uint32_t format, GlFormat* out);

}  // namespace platform::gpu
