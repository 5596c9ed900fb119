// The floor of what the game's first frame must do: one full-window draw of a 1024x768 picture
// through a GLSL 3.30 program. Its first draw pays the driver's one-time costs that any program
// showing a picture pays (the shader compiler's set-up, the pipeline's code, the texture's
// storage), which the bare floor never meets.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "bench/floor_window.h"

namespace {

constexpr const char* vertex_source = R"(#version 330 core
out vec2 uv;
void main()
{
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    uv = vec2(corner.x, 1.0 - corner.y) * 0.5;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* fragment_source = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 colour;
void main()
{
    colour = texture(picture, uv);
}
)";

GLuint compiled_shader(GLenum stage, const char* source)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint picture_program()
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = compiled_shader(GL_VERTEX_SHADER, vertex_source);
    const GLuint fragment = compiled_shader(GL_FRAGMENT_SHADER, fragment_source);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// A picture whose every texel differs from its neighbours, made here rather than read, so that
// the floor holds no file decoding.
GLuint picture_texture()
{
    std::vector<uint8_t> texels(static_cast<size_t>(floor_width) * floor_height * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, floor_width, floor_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    return texture;
}

}  // namespace

int main()
{
    const FloorWindow floor = open_floor_window();
    if (floor.context == nullptr)
        return 1;
    const GLuint program = picture_program();
    const GLuint texture = picture_texture();
    GLuint vertex_array = 0;
    glGenVertexArrays(1, &vertex_array);
    glBindVertexArray(vertex_array);
    glUseProgram(program);
    glViewport(0, 0, floor_width, floor_height);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    present_floor_frame(floor);
    glDeleteVertexArrays(1, &vertex_array);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    close_floor_window(floor);
    return 0;
}
