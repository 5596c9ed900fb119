/*
 * Searches the lock records of the craft the player flies for a weapon slot, and finds none if
 * that craft has no records.
 */
#include "objects/player_mounts.h"

#include <cstdint>

#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

bool player_has_mount(int weapon_slot)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->is_command_craft == 0 || control->mtd_states == nullptr)
        return false;
    for (int k = 1; k < mtd_states_command_craft; ++k) {
        // Read as signed, a stored byte of 0xff compares as -1.
        if (static_cast<int8_t>(control->mtd_states[k].weapon_slot) == weapon_slot)
            return true;
    }
    return false;
}
