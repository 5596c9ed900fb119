// What the world restart asks of the mission scripts: the start point and craft a script gives,
// and the placing and start trigger of scripted objects.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// The start point a script gave for the next restart: a 16-bit heading, a map point (y, x) and an
// altitude in feet. A negative y or x means that no point is set.
struct script_start {
    int32_t heading = 0;
    float y = -1.0f;
    float x = -1.0f;
    int32_t altitude_ft = 0;
};
extern script_start script_start_point;

// Whether the script start point is set (both coordinates at least 0).
bool script_start_point_set();
// Back to "no start point".
void script_start_point_clear();

// Places a scripted object in its region and starts its first movement instruction.
void script_place_object(region* where, dynamic* object);
// Runs the object's scenario-start trigger block.
void script_fire_start(dynamic* object);
