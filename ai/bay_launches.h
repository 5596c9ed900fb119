// Carriers, stations, bases and barracks sending their own units out of their bays.
#pragma once

struct dynamic;

// The unit kinds launch_against counts, in the order of its counts.
enum launch_kind : int {
    LAUNCH_KIND_PERSONS,
    LAUNCH_KIND_18,
    LAUNCH_KIND_19,
    LAUNCH_KIND_FIGHTERS,   // type 22
    LAUNCH_KIND_23,
    LAUNCH_KIND_24,
    LAUNCH_KIND_21,
    LAUNCH_KIND_20,
    launch_kind_count,
    LAUNCH_KIND_NONE = launch_kind_count,
};

struct launch_counts {
    int n[launch_kind_count] = {};
};

// The kind launch_against counts a unit as, LAUNCH_KIND_NONE for other types.
launch_kind launch_kind_of(const dynamic& unit);

// Launches up to `count` free units of the type code (0 any) and object type index (0 any)
// against the threat (may be null); the unit that leads them (which may be one already out), or
// null.
dynamic* launch_from_bays(dynamic& from, dynamic* threat, int type_code, int type_index, int count);

// Sends the counted units of each kind against the threat, less those already on it.
void launch_against(dynamic& from, dynamic* threat, launch_counts counts);

// Marines may go out where the object is.
bool can_deploy_marines(const dynamic& object);
