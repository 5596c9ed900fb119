// Geometry of the radar page: the grid and arrowheads that lead to the selected target in space,
// and a world point's place and height shade on the page.
#pragma once

#include "core/vec3d.h"

// The page's grid in the plane of the craft and its target, with six nested arrowheads toward the
// target; on a planet surface the grid alone; in space without a target nothing.
void radar_grid_draw(int left, int right, int top, int bottom, int colour);
// The world point's offset from the player's craft turned by the frame (returned), its offsets on
// the page at the craft's map scale (x right, y up) and, when shade is given, its brightness step
// 0..63: brighter below, darker above.
vec3d& radar_project(vec3d& view, int& x, int& y, int* shade, const vec3d& world, const frame3d& frame);
// The outlines of the loaded planet's map zones and of the scenes placed in them around the
// craft, at the craft's map scale.
void radar_surface_blocks_draw(int left, int right, int top, int bottom, const frame3d& frame);
