// What the camera shows.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region;

// The object and region the camera shows, or null.
extern dynamic* viewed_object;
extern region* viewed_region;
// Unit direction toward the local star; straight down the y axis until the sky sets it.
extern vec3d sun_position;
