// The scene of a planet-surface region.
#pragma once

struct frame3d;
struct region;

// Draws the terrain, sky dome, water and the region's objects of a planet-surface region.
void draw_surface_scene(region* r, const frame3d& camera, bool* first_view);
