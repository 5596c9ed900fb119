// The drawing of one flight frame, as the frame loop calls it.
#pragma once

#include <cstdint>

// Per-frame switches of the drawing passes, set to 1 at the start of every frame: [0] the star
// update, [2] impact effects, [3] break-apart contrails, [4] blast fragments.
inline constexpr int redraw_pass_count = 5;
extern uint8_t redraw_pass_flags[redraw_pass_count];

// Draws the scene from the camera in the current view mode.
void draw_all();
