// The region transitions the object code starts.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region_item;

// Docking request of the player's craft with its selected target; says why it is refused.
void transit_dock_player();

// Starts the player's planetfall toward that surface entry point: an orbit, the entry into the
// atmosphere and the arrival.
void transit_planetfall(const vec3d& target);

// After the loss of the player's craft: the camera backs away from the wreck and spins; a second
// loss while it runs is ignored. The two are one operation under two names.
void transit_player_destroyed();
void transit_craft_destroyed();
// After the loss of the command craft: control goes to it and the camera circles it until the
// player record takes the ship as destroyed.
void transit_command_craft_lost();
inline void transit_to_command_craft()
{
    transit_command_craft_lost();
}
// An object jumps through a gate, flux field or wormhole of its region; without an item to the
// region of that name, or to "nulspace" without a name.
void transit_hyper_jump(dynamic* object, region_item* item, const char* region_name);
// The player's craft climbs out of the planet into its parent space region.
void transit_leave_planet();
// The same, asked for by the player: only careers that fly their own craft (0, 2, 9) and only
// from a planet surface.
void transit_leave_planet_request();
