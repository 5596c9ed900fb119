/*
 * Copies the player's race and caste onto the player's objects, overwriting what they had. Objects
 * in regions that are not loaded are not reached, so they keep their old values.
 */
#include "world/player_side.h"

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "world/region_load.h"

namespace {

void join_player_side(dynamic* object)
{
    // Probe entries and unit places can be empty, so null is accepted here.
    if (object == nullptr)
        return;
    object->race = player_race;
    object->side = player_caste;
}

} // namespace

void set_player_race_caste()
{
    for (int slot = 0; slot < craft_slot_count; ++slot)
        join_player_side(&craft_slots[slot]);
    const craft_slot& command_craft = craft_slots[0];
    for (const probe_slot& probe : command_craft.probe_slots)
        join_player_side(probe.object);
    for (dynamic* const unit : command_craft.atv_units)
        join_player_side(unit);
    for (region* where = loaded_regions; where != nullptr; where = where->next) {
        for (dynamic* object = where->objects; object != nullptr; object = object->next) {
            // A negative index marks an object that is not crew.
            if (object->crew_index >= 0)
                join_player_side(object);
        }
    }
}
