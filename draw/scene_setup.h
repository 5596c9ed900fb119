// Start-up and teardown of the scene drawing's own tables: the starfield around the camera, the
// local star's light and the asteroid fields.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "core/vec3d.h"

inline constexpr int star_count = 1024;
// Every star stays within this distance of the camera on each axis.
inline constexpr double star_bound = 10000.0;

// Star points relative to the camera, as doubles and as the floats the streak pass takes.
extern vec3d star_positions[star_count];
extern dvVector star_points[star_count];
// The camera's recent speed (units per second once an update is done), the camera base and the
// time (ms) of the last star update.
extern vec3d star_velocity;
extern vec3d star_prev_base;
extern uint32_t star_last_update;

// A random sun direction (until the first frame sets the real one) and every star scattered.
void init_stars();
// A new random place for star i within the bound.
void reset_star(int i);
// Folds a back into [-c, c] (one whole 2c step for the moves that occur).
double wrap_coordinate(double a, double c);

// Renderer light of the local star; -1 until the region scene first makes it.
extern int region_light;
// Deletes the local star's light at shutdown.
void release_region_light();

// Deletes generated asteroids; with force set all of them.
void asteroid_fields_expire(int now_ms, int force);
