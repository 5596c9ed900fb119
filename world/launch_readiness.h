// What a launch asks of the player's support craft of one kind (0-15): whether it may go now and
// the class its object is built from.
#pragma once

#include <cstdint>

// Per support craft (0-15 fighters, 16-31 shuttles, 32-47 ground vehicles): how many of its crew
// sit in it and are assigned to it; non-zero means it may launch. Rebuilt every flight frame.
inline constexpr int craft_ready_count = 48;
extern int32_t craft_ready[craft_ready_count];

// Rebuilds craft_ready from the crew table: a person counts when his room and his assignment name
// the same craft (fighters only take pilots and the player), a live intruder aboard empties the
// count, and a craft whose record is not ready counts nothing.
void update_craft_readiness();
bool fighter_ready(int n);
bool shuttle_ready(int n);
bool atv_ready(int n);
// The same by craft slot 1-48 (fighters, shuttles, ground vehicles); false for another slot.
bool craft_ready_by_slot(int slot);
// The class name of support craft n (0-15) of a kind: the own class of a craft taken over into the
// last slot, else with the command craft in play the ship's list entry n (null when the list is
// shorter), else the player's class; null without a player class.
const char* fighter_class_label(int n);
const char* shuttle_class_label(int n);
const char* atv_class_label(int n);
