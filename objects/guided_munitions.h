// What the flight of guided munitions leaves for the frame loop.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

// The nearest munition homing on the player's craft this frame: the frame loop sets the distance
// far out before the regions update and beeps the radar by what is left.
extern float nearest_contact_distance;
extern vec3d nearest_contact_pos;
// Set when a planet-destroying strike starts its fall; the frame loop books the violation once
// the camera is back.
extern uint8_t crash_violation_pending;

struct dynamic;

// region.flags: a munition flies in the region this frame; the region's planet is destroyed.
inline constexpr int16_t REGION_MUNITION_FLIES = 0x40;
inline constexpr int16_t REGION_PLANET_DESTROYED = 0x20;

// An orbital strike that has reached its planet is put high over its ground point to fall, and
// the camera turns to watch it (orbital_drop.cpp).
void orbital_drop(dynamic& munition);
