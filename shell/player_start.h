// The player's craft at a scenario start: its set-up and place in the start region, and the
// launch in the first frame after it.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;
struct class_entry;
struct object_group;
class dvModel;

// Set when the start point's height was forced to sea level (a carrier base that is a vessel, or
// a launch scene below sea level); cleared by the restart.
extern uint8_t start_at_sea_level;
// Set when a launch pad was found while start_at_sea_level was set; cleared by the restart.
extern uint8_t start_on_pad;

// Sets the craft up from the player's asset class (or self model), inserts it into the region,
// prepares it and places it at its start; returns the craft.
dynamic* place_player_craft(dynamic* craft, region* where);

// Chooses the craft's start position, orientation and speed in the region.
void place_player_at_start(dynamic* craft, region* where);

// The first waypoint tag of the model tree as a start point and a direction point in the object
// frame, through the model's node matrix when use_node_matrix is set; false without one.
bool pick_start_waypoint(const dvModel* model, const object_group* base_group, vec3d& start, vec3d& direction,
                         bool use_node_matrix);

// The class is the named base: its base-name variable names the dock location (when one is
// given) or the launch base, letters compared without regard to case.
bool class_is_named_base(const class_entry* base_class, const char* launch_base, const char* dock_location);

// The first-frame launch of player_craft after a scenario start.
void launch_from_station();

// The object type of the player's craft: the class of the record's asset class, or with the
// asset class "NONE" the first type whose model file is the record's self model; -1 when that
// names none.
int player_craft_type();
