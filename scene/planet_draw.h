// Planets seen from space: the textured sphere of a planet-like region item with its cloud, glow
// and ring passes, the ring's nearest depth for the near clipping plane, and the small turning
// globe of the HUD's target display.
#pragma once

#include "core/dv_math.h"

struct dynamic;
struct frame3d;
struct region;
struct region_item;

// The level of detail the last drawing of the player's selected target used.
extern int planet_target_lod;

// The planet-surface region an item leads into (its first link), or null.
region* planet_surface(const region_item& item);
// Equal ring percentages mean no ring.
bool planet_has_ring(const region_item& item);

// The world matrix of the planet an item's object stands for: scaled from the mesh's radius,
// turned once a day, at its place from the view origin, its pole on the frame's z axis.
dvMatrix planet_matrix(const dynamic& object, const region_item& item);
// Draws the planet with the level mesh 0..7; untextured it is flat grey.
void planet_draw(dynamic* object, int level, int textured);
// The smallest view depth of the ring, at least 100, or 1e10 when no ring point lies nearer;
// -1 when the object is no region item.
float planet_ring_depth(dynamic* object, int load_texture, const frame3d& view_frame);
// The object's planet as a globe turning a little more at every call, a fixed distance ahead of
// the view; a ringed planet's ring fades outward.
void planet_globe_draw(const frame3d& view_frame, dynamic* object);
