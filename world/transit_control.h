// The player taking control of one of the craft slots.
#pragma once

struct dynamic;

// The player takes slot 0-48: a craft that is out becomes player_craft; one still aboard is
// launched first when the player is in the command craft.
void transit_take_control_slot(int slot);
// Finishes a change of player_craft: its forward view, the camera on its target, a new contact
// list; the map and the planet textures follow a change of view or region.
void transit_take_control(const dynamic* previous, int previous_view);
