// The frame bracket of the 2-D layer, the clipping viewport, the current material and the
// texture mode of stage 0.
#pragma once

#include "platform/gpu/device.h"

// Begins a frame (ending the one held in frame_guard first) on construction; ends the scene,
// pumps messages and presents when ended or destroyed, whichever comes first.
class g2d_frame {
public:
    g2d_frame();
    ~g2d_frame();
    g2d_frame(const g2d_frame&) = delete;
    g2d_frame& operator=(const g2d_frame&) = delete;

    // Ends the frame now, once; frame_guard lets go of it.
    void end();

private:
    bool open_ = true;
};

// The frame the frame loop keeps open, or null. The loop holds the frame itself; a frame begun
// elsewhere ends it through this pointer.
extern g2d_frame* frame_guard;

// The clipping rectangle of points, lines, clipped fills and clipped text, in pixels, edges
// included.
struct Viewport2D {
    int left;
    int right;
    int top;
    int bottom;
};
extern Viewport2D viewport;

void set_viewport(int left, int top, int right, int bottom);

// Clears colour, depth and stencil; the colour follows a running screen flash.
void clear_screen();

// Diffuse and ambient white, everything else 0.
extern const platform::gpu::Material white_material;
// The material last given to the renderer through g2d_set_material.
extern const platform::gpu::Material* current_material;
void g2d_set_material(const platform::gpu::Material* material);

// Set while stage 0 is prepared for textured 2-D drawing.
extern int texture_mode;
void texture_mode_on();
void texture_mode_off();
