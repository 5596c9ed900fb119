/*
 * Defines the shared view state, with no object or region shown at first.
 */
#include "draw/scene_view.h"

dynamic* viewed_object = nullptr;
region* viewed_region = nullptr;
vec3d sun_position{0.0, -1.0, 0.0};
