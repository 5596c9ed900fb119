// Shows the finished frame in the window: the back buffer's texture drawn over the whole window
// by a program of its own. A framebuffer blit would do the same, but Mesa's software rasteriser
// takes about 70 ms over its first blit into the window, most of the way to the first frame.
#pragma once

#include <epoxy/gl.h>

namespace platform::gpu {

class GlWindowPresent {
public:
    // Makes the program with the context current. Row 0 of the frame is the window's top; with
    // `upper_left_clip`, clip space already runs downwards (as glClipControl set it).
    explicit GlWindowPresent(bool upper_left_clip);
    ~GlWindowPresent();
    GlWindowPresent(const GlWindowPresent&) = delete;
    GlWindowPresent& operator=(const GlWindowPresent&) = delete;

    // Draws the frame's texture into the bound draw framebuffer of this size, stretched smoothly
    // when `smooth`. Leaves blending, depth, stencil, culling, the scissor, the colour mask, the
    // sample mask, the fill mode, the viewport, the program and the vertex array as the draw
    // needed them, and the frame bound on the upload unit, which is the active one.
    // Nothing is drawn when the program did not link (a driver without GLSL 3.30, which no
    // other draw of the device would survive either).
    void draw(GLuint frame, int width, int height, bool smooth);

private:
    GLuint program_ = 0;
    GLuint vertex_array_ = 0;
    GLuint sampler_ = 0;
    GLint filter_ = 0;
};

}  // namespace platform::gpu
