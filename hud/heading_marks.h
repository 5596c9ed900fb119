// What the heading strip and the on-foot map share: the heading read-out, the bearing glyphs, the
// nearest jump portal and supply platform, and the texts of the next waypoint.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// Glyph kinds of bearing_glyph_draw.
inline constexpr int glyph_caret = 0;     // the selected target
inline constexpr int glyph_triangle = 1;  // the goal
inline constexpr int glyph_bar = 2;       // the next waypoint
inline constexpr int glyph_portal = 3;    // the nearest jump portal
inline constexpr int glyph_fork = 4;      // the nearest supply platform

// Strip scale: pixels per ten degrees.
inline constexpr int strip_pixels_per_ten = 32;

// Text in the HUD colour; clipped to the 2-D viewport when asked.
void marks_text(const char* text, int x, int y, int align, bool clip = false);

// The arcsine of a value from -1 to 1 in 16-bit binary angle units (0x4000 is a quarter turn).
int marks_asin(double value);

// Whole degrees 0-359 of a 16-bit binary angle, rounded.
int heading_degrees(int heading);
// The heading read-out "%d" at (x, y), aligned as given, in the HUD colour.
void heading_text_draw(int heading, int x, int y, int align);

// One glyph in the HUD colour. With by_bearing the glyph goes onto a strip of the given half width
// at the bearing of `relative` (craft axes: x ahead, y right), height + 5 below y; one beyond the
// strip is pinned to its end and blinks. Without it the glyph is drawn at (x, y).
void bearing_glyph_draw(int x, int y, int half_width, int height, int per_ten_degrees, int kind,
                        const vec3d& relative, bool by_bearing);

// The object's position relative to the craft, in the craft's axes.
vec3d craft_relative(const dynamic& craft, const vec3d& position);
// The distance between the two hulls.
float hull_distance(const dynamic& a, const dynamic& b);
// format_range of the hull distance with the label, followed by a blank.
void hull_range_text(char* out, int size, const char* label, const dynamic& craft, const dynamic& object);

// The nearest jump portal and supply platform of the craft's region, null when there is none.
struct nearest_services {
    dynamic* portal = nullptr;
    dynamic* platform = nullptr;
};
nearest_services nearest_services_find(const dynamic& craft);

// The next waypoint of the craft's set: its glyph on a strip centred on glyph_x (by bearing) when
// it lies in the craft's region, else the region's name, at (text_x, range_y), and "WP n" at
// (text_x, label_y). Nothing without a set or when the next waypoint is not used.
struct waypoint_strip {
    int glyph_x;
    int glyph_y;
    int half_width;
    int height;
    int text_x;
    int label_y;
    int range_y;
};
void next_waypoint_draw(dynamic& craft, const waypoint_strip& strip);
