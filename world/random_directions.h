// Random directions and offsets the world draws from.
#pragma once

#include "core/vec3d.h"

// A unit vector from a table of 256 built on first use.
const vec3d& random_unit_vector();
// A random direction scaled to one of `steps` evenly spaced lengths from min up to (not
// including) max.
vec3d random_offset(double min, double max, int steps);
