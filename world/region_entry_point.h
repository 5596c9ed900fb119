// Where an object comes into a region near one of its items.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region;

// A start point and a point to look at near item `item` of the region (-1: an item drawn at
// random); the origin looking along +x when the region has no items.
void region_entry_point(const dynamic* object, const region* where, int item, vec3d& start, vec3d& look);
