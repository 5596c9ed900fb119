// The drawing of one flight frame, as the frame loop calls it.
#pragma once

// Half height, half width, half height, half width of the 2-D viewport, set by each frame.
extern int viewport_half[4];

struct region;

// The frame's region: the map's while it is shown, else the player's; fatal without either.
region* frame_region();

// Updates and draws the live particle systems with the view matrix the renderer holds (steps them
// only, without a renderer).
void run_particle_systems();

// Draws one flight frame in its fixed order: camera, view, sky, stars, the region scene,
// particles and the full-screen pass, cockpit and HUD, flares, HDR and the render queue, the
// picture viewer, the menus and, on request, the statistics.
void draw_all();
