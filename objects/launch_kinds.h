// What the launch kinds share (launch.cpp, launch_rounds.cpp): the launch points, the creation of
// light and full objects, and what a target is told about a munition coming its way.
#pragma once

#include <cstdint>

#include "core/object_types.h"
#include "core/vec3d.h"

struct dynamic;
struct region;

// The kinds `dynamic::launch` takes.
enum : int {
    LAUNCH_GUN = 1,
    LAUNCH_TURRET = 2,
    LAUNCH_TURRET_AIMED = 3,
    LAUNCH_TUBE = 4,
    LAUNCH_BAY = 5,
    LAUNCH_ESCAPE = 6,
    LAUNCH_POD = 7,
    LAUNCH_BESIDE_PLUS_X = 9,
    LAUNCH_BESIDE_MINUS_Y = 12,
    LAUNCH_CARGO1 = 13,
    LAUNCH_CARGO2 = 14,
    LAUNCH_FOOT_FIRST = 15,
    LAUNCH_FOOT_LAST = 18,
};

// Entry index of a tag list of count entries; null when there is no list or no such entry.
const tag_vector* launch_tag(const tag_vector* tags, int count, int index);
// A point of the parent's frame in the world.
vec3d launch_world_point(const dynamic& parent, const vec3d& local);
// A type index that names an object type (index 0 is no concrete type).
bool launch_type_valid(int type);
// The first type from 1 whose model file is the name, in any case; 0 when none.
int launch_type_by_model(const char* model_file);
// Milliseconds to fly range metres at speed metres per second.
int32_t launch_flight_ms(int32_t range, float speed);
// The nose (column 0) of the object's frame.
vec3d launch_nose(const dynamic& object);

// A light object of the type set up for the parent; a full one of the type launched by it.
dynamic* launch_light_object(::region* where, int type, dynamic& parent);
dynamic* launch_full_object(::region* where, int type, dynamic& parent);
// A full object placed at p facing d in the parent's frame, leaving with the parent's velocity plus
// its VMIN along its nose, at the target.
dynamic* launch_toward(dynamic& parent, ::region* where, int type, const vec3d& p, const vec3d& d, dynamic* target);
// Puts a light object into the region's statics; without a scene the object is freed and false
// returned.
bool launch_into_statics(::region* where, dynamic* object);

// A live target's pilot, or the crew of its deployed craft slot, hears of an incoming munition.
void launch_warn_target(const dynamic* target);
// Debug line of a munition or craft launched from the parent, at the target when there is one.
void launch_report(const dynamic& launched, const dynamic& parent, const dynamic* target);

// The light-object kinds of dynamic::launch.
dynamic* launch_gun_round(dynamic& parent, ::region* where, int index, dynamic* target);
dynamic* launch_turret_round(dynamic& parent, ::region* where, int kind, int index, dynamic* target);
// Persons on foot, kinds 15-18.
dynamic* launch_on_foot(dynamic& parent, ::region* where, int kind, int index, dynamic* target,
                        const char* model_file, float scale);
