// Where an object arrives in a region near one of its items.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region;

// A point near item `item` of the region (an item drawn at random when the index is outside the
// region's items) and a point to face, away from the item: 400000-432767 m beyond a planet-like
// body's surface, 15000-29999 m beyond others, turned with the body. With no items the origin,
// facing +x.
void transit_arrival_point(const dynamic* object, const region* where, int item, vec3d& pos, vec3d& toward);
// The older name the start placement uses.
inline void region_entry_point(const dynamic* object, const region* where, int item, vec3d& pos, vec3d& toward)
{
    transit_arrival_point(object, where, item, pos, toward);
}
