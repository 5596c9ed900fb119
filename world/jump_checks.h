// Whether a hyperspace jump toward an object's goal is worth it and, for the capital ship, paid;
// and where such a jump enters and leaves hyperspace.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// Ship-stores item that the capital ship's jumps burn, and the cost of a jump when it is ready.
inline constexpr int JUMP_FUEL_ITEM = 71;
inline constexpr int JUMP_READY_COST = 10;
// A jump must bring the object more than this much closer to its goal.
inline constexpr float JUMP_MIN_GAIN = 150000.0f;
// Goals with a radius above this are left at radius + JUMP_MIN_GAIN, not at five radii.
inline constexpr int JUMP_HUGE_GOAL_RADIUS = 190000;

// The object's position, the point its jump aims at (the goal's own exit when the goal is a live
// object already jumping) and the unit direction between them. False, and no jump, when the
// object has no goal, is its own goal, or stands on its goal's point.
bool jump_geometry(dynamic* obj, vec3d& pos, vec3d& goal, vec3d& dir);

// Five of the object's radii ahead of pos.
vec3d jump_entry_point(const dynamic* obj, const vec3d& pos, const vec3d& dir);

// Short of the goal point by five goal radii (at most 100000) with a small scatter of a few of
// the object's radii, or by the goal's radius + JUMP_MIN_GAIN for a huge goal. Draws random
// numbers for the scatter.
vec3d jump_exit_point(dynamic* obj, const vec3d& goal, const vec3d& dir);

// True when a jump toward the goal is worth it; an allowed jump of the capital ship takes its
// fuel from the player's stores, a refused one takes nothing.
bool jump_check(dynamic* obj);
