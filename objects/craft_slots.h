// The player's 67 craft slots.
#pragma once

inline constexpr int craft_slot_count = 67;

// Clears each slot's control state, sets its kind flags and gives it its mtd state records.
void craft_slots_init_controls();
// Frees the mtd state records of every slot.
void craft_slots_free_controls();
