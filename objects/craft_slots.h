// The player's 67 craft slots: 0 the command craft, 1-16 fighters, 17-32 shuttles, 33-48 ground
// vehicles, 49-64 teams, 65 a person and 66 the player's own person on foot. A slot is a whole
// dynamic record followed by its control tail; when the vehicle is in the world, the slot itself
// is the object in its region's list. Slots are never allocated or freed.
#pragma once

#include "objects/craft_control.h"
#include "objects/dynamic.h"

struct craft_slot : dynamic, craft_control {
    // The record at its start values, then the control reset.
    craft_slot();
};

// The object the player controls (a slot or a world object), or null. The frame loop sets it;
// the object code reads it.
extern dynamic* player_craft;
// The race and caste of the player's side; set_player_race_caste spreads them to its objects.
extern uint8_t player_race;
extern uint8_t player_caste;

// The slots; valid between craft_slots_construct and craft_slots_destroy.
extern craft_slot* const craft_slots;

// Builds the 67 slots in order (static set-up, before the entry function).
void craft_slots_construct();
// Destroys them from the last to the first (at process exit).
void craft_slots_destroy();

// Start-up: per slot, clears its deployment, sets its kind flags and slot index, gives it its mtd
// states (9 for the command craft, 1 for the others) and switches on the displays of every slot
// but the command craft's.
void craft_slots_init_controls();
// Shutdown: frees the mtd states of every slot.
void craft_slots_free_controls();

// 0 the command craft, 1 fighters, 2 shuttles, 3 ground vehicles, 4 the rest.
int craft_slot_kind(int slot);
int craft_slot_index_in_kind(int slot);
