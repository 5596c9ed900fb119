/*
 * Compiles generated stages, links a vertex and a pixel stage into a program, and hashes the key
 * programs are cached under. The constructor binds attribute locations, links, looks up uniforms
 * and assigns sampler units, in that order, since each step relies on the one before. All of it
 * needs a current GL context except the hash.
 */
#include "platform/gpu/gl_programs.h"

#include <string>

namespace platform::gpu {

// Padding bytes count here and in the memcmp of operator==, so a key must be zeroed before its
// fields are set.
size_t ProgramKeyHash::operator()(const ProgramKey& key) const
{
    // FNV-1a over the key's bytes: keys are zero-filled, so equal keys hash alike.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&key);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof key; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

// On success the caller owns the returned shader name; on failure it is deleted here.
GLuint compile_stage(GLenum stage, const std::string& source)
{
    const GLuint name = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(name, 1, &text, nullptr);
    glCompileShader(name);
    GLint status = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        glDeleteShader(name);
        return 0;
    }
    return name;
}

GlProgram::GlProgram(GLuint vertex_stage, GLuint pixel_stage) : name_(glCreateProgram())
{
    glAttachShader(name_, vertex_stage);
    glAttachShader(name_, pixel_stage);
    // User vertex programs name their inputs; generated ones carry explicit locations.
    static const char* const attribute_names[] = {"a_position", "a_normal", "a_color0", "a_color1",
        "a_texcoord0", "a_texcoord1", "a_texcoord2", "a_texcoord3", "a_texcoord4", "a_texcoord5", "a_texcoord6",
        "a_texcoord7", "a_blendweight", "a_blendindices", "a_tangent", "a_binormal"};
    // The index is the AttributeLocation value. Bindings take effect only at link time, so this
    // must precede glLinkProgram.
    for (GLuint i = 0; i < 16; ++i)
        glBindAttribLocation(name_, i, attribute_names[i]);
    glLinkProgram(name_);
    // Once detached, the stages can be deleted by their owners without the program keeping them
    // alive.
    glDetachShader(name_, vertex_stage);
    glDetachShader(name_, pixel_stage);
    GLint status = 0;
    glGetProgramiv(name_, GL_LINK_STATUS, &status);
    linked_ = status == GL_TRUE;
    if (!linked_)
        return;
    // The list must follow the field order of UniformLocations. A uniform the program lacks gets
    // -1, which glUniform calls ignore.
    const auto at = [this](const char* uniform) { return glGetUniformLocation(name_, uniform); };
    uniforms_ = {at("df_wvp"), at("df_wv"), at("df_normal"), at("df_vp"), at("df_clip"), at("df_light_pos"),
        at("df_light_dir"), at("df_light_diffuse"), at("df_light_specular"), at("df_light_ambient"),
        at("df_light_atten"), at("df_light_spot"), at("df_mat_diffuse"), at("df_mat_ambient"), at("df_mat_specular"),
        at("df_mat_emissive"), at("df_mat_power"), at("df_global_ambient"), at("df_fog"), at("df_fog_color"),
        at("df_tfactor"), at("df_alpha_ref"), at("df_point"), at("df_point_scale"), at("vc"), at("pc"), at("df_pixel_tests")};
    // Samplers: generated programs name them df_s<n>, user programs s<n>; each takes unit n.
    glUseProgram(name_);
    // glUniform1i writes to the program in use, hence the glUseProgram before; this program stays
    // in use afterwards.
    for (int i = 0; i < static_cast<int>(max_samplers); ++i) {
        const std::string n = std::to_string(i);
        glUniform1i(at(("df_s" + n).c_str()), i);
        glUniform1i(at(("s" + n).c_str()), i);
    }
}

GlProgram::~GlProgram()
{
    glDeleteProgram(name_);
}

}  // namespace platform::gpu
