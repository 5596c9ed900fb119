// What a launch asks of the player's support craft of one kind (0-15): whether it may go now and
// the class its object is built from.
#pragma once

bool fighter_ready(int n);
bool shuttle_ready(int n);
bool atv_ready(int n);
// The same by craft slot 1-48 (fighters, shuttles, ground vehicles); false for another slot.
bool craft_ready_by_slot(int slot);
// The class name of the asset class the player's ship carries as that craft; null when the ship
// has no such craft.
const char* fighter_class_label(int n);
const char* shuttle_class_label(int n);
const char* atv_class_label(int n);
