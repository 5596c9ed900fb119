// The drawing of one flight frame, as the frame loop calls it.
#pragma once

#include <cstdint>

// Per-frame switches of the drawing passes, set to 1 at the start of every frame: [0] the star
// update, [2] impact effects, [3] break-apart contrails, [4] blast fragments.
inline constexpr int redraw_pass_count = 5;
extern uint8_t redraw_pass_flags[redraw_pass_count];

// Half height, half width, half height, half width of the 2-D viewport, set by each frame.
extern int viewport_half[4];

struct region;

// The frame's region: the map's while it is shown, else the player's; fatal without either.
region* frame_region();

// Draws one flight frame in its fixed order: camera, view, sky, stars, the region scene,
// particles and the full-screen pass, cockpit and HUD, flares, HDR and the render queue, the
// picture viewer, the menus and, on request, the statistics.
void draw_all();
