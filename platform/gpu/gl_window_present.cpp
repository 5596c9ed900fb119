/*
 * Draws a frame texture over the whole window with a program, vertex array and sampler of its own.
 * The constructor makes these once, and draw then sets the GL state it depends on and issues one
 * triangle. All of it, the destructor included, needs the GL context current. The state draw
 * changes is not put back, so whoever draws next must set its own.
 */
#include "platform/gpu/gl_window_present.h"

#include <string>

#include "platform/gpu/gl_programs.h"
#include "platform/gpu/gl_resources.h"

namespace platform::gpu {

namespace {

// One triangle covers the window: its corners are (-1,-1), (3,-1) and (-1,3) in clip space.
std::string present_vertex_source(bool upper_left_clip)
{
    // Vertices 0, 1 and 2 give corners (0,0), (2,0) and (0,2); doubled less one, these are the
    // clip positions above. The visible part is where corner runs from 0 to 1, so the frame fits
    // it exactly. The flag only chooses whether the frame's rows are flipped.
    return std::string("#version 330 core\n") + "const bool rows_down = " + (upper_left_clip ? "true" : "false") +
           ";\n"
           "out vec2 frame_at;\n"
           "void main()\n"
           "{\n"
           "    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
           "    frame_at = vec2(corner.x, rows_down ? corner.y : 1.0 - corner.y);\n"
           "    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);\n"
           "}\n";
}

constexpr const char* present_pixel_source =
    "#version 330 core\n"
    "uniform sampler2D frame;\n"
    "in vec2 frame_at;\n"
    "out vec4 colour;\n"
    "void main()\n"
    "{\n"
    "    colour = texture(frame, frame_at);\n"
    "}\n";

GLuint link_present_program(bool upper_left_clip)
{
    const GLuint vertex = compile_stage(GL_VERTEX_SHADER, present_vertex_source(upper_left_clip));
    const GLuint pixel = compile_stage(GL_FRAGMENT_SHADER, present_pixel_source);
    GLuint program = 0;
    if (vertex != 0 && pixel != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, pixel);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Zero is ignored here, and a shader attached to a linked program lives until that program
    // goes.
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    return program;
}

// The frame is read on the unit textures are uploaded through, which no draw of the device uses.
constexpr GLint present_unit = upload_texture_unit - GL_TEXTURE0;

}  // namespace

GlWindowPresent::GlWindowPresent(bool upper_left_clip) : program_(link_present_program(upper_left_clip))
{
    if (program_ != 0) {
        glUseProgram(program_);
        // The program keeps this value, so draw need not set it again.
        glUniform1i(glGetUniformLocation(program_, "frame"), present_unit);
    }
    glGenVertexArrays(1, &vertex_array_);
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlWindowPresent::~GlWindowPresent()
{
    glDeleteSamplers(1, &sampler_);
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteProgram(program_);
}

void GlWindowPresent::draw(GLuint frame, int width, int height, bool smooth)
{
    if (program_ == 0)
        return;
    // Neither filter uses mipmaps, so a frame with a single level can be sampled.
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    if (filter != filter_) {
        glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, filter);
        filter_ = filter;
    }
    // Anything left on by earlier draws could cut or blend the picture.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_SAMPLE_MASK);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glActiveTexture(upload_texture_unit);
    glBindTexture(GL_TEXTURE_2D, frame);
    glBindSampler(present_unit, sampler_);
    glBindVertexArray(vertex_array_);
    // No vertex attributes are read, but a core context still demands a bound vertex array.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // A bound sampler overrides the texture's own parameters, so the unit is left without one.
    glBindSampler(present_unit, 0);
}

}  // namespace platform::gpu
