// The region transitions the object code starts.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct region_item;

// Docking request of the player's craft with its selected target; says why it is refused.
void transit_dock_player();

// Starts the player's planetfall toward the planet at that position.
void transit_planetfall(const vec3d& planet_position);

// After the loss of the player's craft: external view and halved speed for a while; the first
// leaves the craft's transit byte as it is.
void transit_craft_destroyed();
void transit_player_destroyed();
// Hands control back to the command craft.
void transit_to_command_craft();
// An object jumps through a gate, flux field or wormhole of its region; without an item to the
// region of that name, or to "nulspace" without a name.
void transit_hyper_jump(dynamic* object, region_item* item, const char* region_name);
// The player's craft starts its climb out of the planet into space.
void transit_leave_planet();
