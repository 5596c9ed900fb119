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

// The most samples the current context can give a renderbuffer of the format (depth formats
// as 24-bit depth with 8-bit stencil); 0 when it cannot have the format multisampled.
uint32_t gl_max_samples(uint32_t format);

// Whether a multisample type (MultisampleType) fits a format that takes up to max_samples:
// none always does, a sample count 2..16 up to max_samples. GL gives "at least n" samples, so
// a count below the most the format takes is honoured with more.
bool multisample_fits(uint32_t type, uint32_t max_samples);

}  // namespace platform::gpu
