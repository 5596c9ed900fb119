// What the tactical map draws over its camera: the build-up grid of space, the contact markers
// and dots with their pick labels.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;

// The palette colour of grid line i (-32..32) after ms on this level; -1 while it is not grown yet.
int tacops_grid_colour(int i, uint32_t ms);
// The space grid around the cursor's height.
void tacops_draw_grid(uint32_t ms);

// Whether a contact shows on a planet-surface map.
bool tacops_shown_on_surface(const dynamic* obj);
// One point in a base-palette colour when it lies inside the screen.
void tacops_draw_dot(int x, int y, int colour);
// A drop line from p to the ground or grid under it with an optional ground square and height.
void tacops_draw_marker(const vec3d& p, int colour, bool ground_square, bool height_label, float size,
                        bool drop_line);
// Every shown contact's dot, selection ring, label and pick label (on the planet map only the
// player's craft).
void tacops_draw_contacts(bool on_surface, bool planet_map);
// With flag 0x8, a marker for every shown contact; with the debug log at level 3 the player's craft
// gets a grid of ground marks instead.
void tacops_draw_contact_markers(bool on_surface);

// Palette colour of the transporter point's marker; the pointer sets it while the point is chosen.
extern int tacops_transport_colour;
// The transporter point's ring and ticks, and while a waypoint waits for its object the cross that
// marks where it will attach.
void tacops_draw_pick_marks();
