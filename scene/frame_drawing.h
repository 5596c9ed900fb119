// The drawing of one flight frame, as the frame loop calls it.
#pragma once

#include <cstdint>

// Per-frame switches of the drawing passes, raised at the start of every frame's drawing; a
// switch held at 0 around a draw or an update leaves its pass out there.
inline constexpr int redraw_pass_stars = 0;
inline constexpr int redraw_pass_damage_smoke = 1;
inline constexpr int redraw_pass_impacts = 2;
// Smoke trails of the pieces of a model breaking apart.
inline constexpr int redraw_pass_trails = 3;
inline constexpr int redraw_pass_fragments = 4;
inline constexpr int redraw_pass_count = 5;
extern uint8_t redraw_pass_flags[redraw_pass_count];

// Raises every pass switch: called before each flight frame is drawn.
void raise_redraw_passes();

// Half height, half width, half height, half width of the 2-D viewport, set by each frame.
extern int viewport_half[4];

struct region;

// The frame's region: the map's while it is shown, else the player's; fatal without either.
region* frame_region();

// Draws one flight frame in its fixed order: camera, view, sky, stars, the region scene,
// particles and the full-screen pass, cockpit and HUD, flares, HDR and the render queue, the
// picture viewer, the menus and, on request, the statistics.
void draw_all();
