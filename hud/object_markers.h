// Markers over the 3-D view: the one marker routine every display uses, the pointer towards a
// selected target out of view, and the markers of persons and tagged objects.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// The shapes of object_marker_draw; any other kind is a plain square outline, and a kind with
// marker_background added is a plain square whose read-outs stand on a background.
enum marker_kind : int {
    marker_box = 0,
    marker_square = 1,
    marker_cross = 2,
    marker_brackets = 3,
    marker_numbered_disc = 4,
    marker_numbered_square = 5,
    marker_name_range = 6,
    marker_approach = 7,
    marker_background = 0x100,
};

// Palette colour of the last marker drawn; the target pointer takes it and puts back 0.
extern int last_marker_colour;
// The tactical map's zoom step; its low three bits hide the markers' names, values and classes.
// Every game starts at map_zoom_level_start.
inline constexpr int map_zoom_level_start = 4;
extern int map_zoom_level;

// Marks the object (null for a bare point) at its view-space position. viewer is the world point
// ranges are measured from; identified skips the identification test; ring pulses a ring around
// a derelict; number is shown plus one by the numbered kinds.
void object_marker_draw(dynamic* object, const vec3d& viewer, const vec3d& view, int colour, int kind,
                        bool identified, bool ring, int number);
// Points from the aim towards the selected target while it is outside the 3-D view; centre_y is
// the row the pointer's line starts from, the rectangle where the pointer may sit.
void target_pointer_draw(int centre_y, const frame3d& frame, int left, int top, int right, int bottom);
// Names and ranges of the persons and tagged objects of the player's region, and boxes on tagged
// objects.
void person_markers_draw(const frame3d& frame);
// Clips the 2-D layer to the HUD's 3-D view.
void view_clip_set();
