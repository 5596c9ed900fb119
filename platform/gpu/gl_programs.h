// Linked GL programs, cached by what made them: the fixed-function setup and the user's
// shaders. Each program remembers which uniform values it holds, by serial, so a draw uploads
// only the groups that changed since that program last ran.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/gpu/gl_ffp.h"

namespace platform::gpu {

struct ProgramKey {
    FfpSetup setup;
    uint32_t vertex_shader;  // serial of the user's vertex shader, 0 for fixed function
    uint32_t pixel_shader;
    bool operator==(const ProgramKey& other) const { return std::memcmp(this, &other, sizeof other) == 0; }
};

struct ProgramKeyHash {
    size_t operator()(const ProgramKey& key) const;
};

// Serials of the uniform groups; a group's serial grows when any of its values changes.
struct UniformSerials {
    uint64_t transform;
    uint64_t lighting;
    uint64_t misc;
    uint64_t vertex_constants;
    uint64_t pixel_constants;
};

struct UniformLocations {
    GLint wvp, wv, normal, vp, clip;
    GLint light_pos, light_dir, light_diffuse, light_specular, light_ambient, light_atten, light_spot;
    GLint mat_diffuse, mat_ambient, mat_specular, mat_emissive, mat_power, global_ambient;
    GLint fog, fog_color, tfactor, alpha_ref, point, point_scale;
    GLint vertex_constants, pixel_constants;
    GLint pixel_tests;  // user pixel programs: the alpha test and table fog that follow them
};

class GlProgram {
public:
    // Links the stages; `ok()` tells whether it worked.
    GlProgram(GLuint vertex_stage, GLuint pixel_stage);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    bool ok() const { return linked_; }
    GLuint name() const { return name_; }
    const UniformLocations& uniforms() const { return uniforms_; }
    UniformSerials uploaded{};
    // The alpha compare function, table fog mode and eye-depth fog flag last sent to
    // "df_pixel_tests" (-1: never).
    std::array<GLint, 3> pixel_tests{-1, -1, -1};

private:
    GLuint name_;
    bool linked_ = false;
    UniformLocations uniforms_{};
};

// Compiles a generated stage; 0 when it does not compile.
GLuint compile_stage(GLenum stage, const std::string& source);

}  // namespace platform::gpu
