/*
 * Groups the player's weapon slots into kinds and moves the selection in the first lock record
 * among them. A step refills an empty ground vehicle, rebuilds the shared kind table, finds the
 * current kind in it and stores the first slot of the neighbouring one. Choosing by item searches
 * the slots directly and falls back to a forward step. The record holds a weapon slot, not a table
 * index, so rebuilding the table does not disturb it.
 */
#include "objects/missile_selection.h"

#include <cstdint>

#include "core/item_defs.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/player_mounts.h"
#include "objects/weapon_guidance.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

// The three arrays run in parallel: one index is one kind in all of them.
missile_kind_table missile_kinds;

namespace {

constexpr int selection_hardpoints = 20;
constexpr int selection_command_craft_slots = 30;  // the hardpoints and the probe launchers
constexpr int selection_loadout_slots = craft_loadout_size;
constexpr int selection_vehicle_missile = 283;
constexpr int selection_guided_a = 273;
constexpr int selection_guided_b = 277;
constexpr int selection_first_vehicle_slot = 33;

bool selection_on_command_craft(const craft_control& control)
{
    return control.is_command_craft != 0;
}

int selection_kind_count()
{
    int kinds = 0;
    while (kinds < missile_kinds_capacity && missile_kinds.item[kinds] != no_item)
        ++kinds;
    return kinds;
}

int selection_kind_of(int item, int kinds)
{
    for (int k = 0; k < kinds; ++k) {
        if (missile_kinds.item[k] == item)
            return k;
    }
    return -1;
}

void selection_end_table(int kinds)
{
    // The arrays have one element more than the capacity, so the end mark fits even behind 41
    // kinds.
    missile_kinds.item[kinds] = no_item;
    missile_kinds.count[kinds] = 0;
}

bool selection_passed_over(int weapon_slot, int item, bool guided_only)
{
    if (item == no_item || player_has_mount(weapon_slot) || weapon_slot_is_guided(weapon_slot))
        return true;
    return guided_only && item != selection_guided_a && item != selection_guided_b;
}

// A ground vehicle with an empty loadout takes one unit of its stock per slot while it lasts.
void selection_reload_vehicle(const craft_control& control)
{
    if (control.is_atv == 0 || gamer == nullptr)
        return;
    // Slot 33 is vehicles[0]; the flag checked above must go with a slot from 33 on.
    OC_CLASS& vehicle = gamer->vehicles[player_craft->slot - selection_first_vehicle_slot];
    // A single occupied slot is enough to prevent the refill.
    for (const int16_t item : vehicle.loadout) {
        if (item != no_item)
            return;
    }
    int16_t& stock = vehicle.cargo[selection_vehicle_missile];
    for (int16_t& item : vehicle.loadout) {
        // Checked before each slot: with a stock of 1 the first slot is filled, the stock drops to
        // 0 and the next turn returns.
        if (stock <= 0)
            return;
        item = selection_vehicle_missile;
        --stock;
    }
}

void selection_take(lock_record& selection, int kind)
{
    selection.weapon_slot = static_cast<uint8_t>(missile_kinds.slot[kind]);
}

}  // namespace

void missile_kinds_build(bool guided_only)
{
    // Emptied before the craft is looked up, so that without a craft control the table reads as
    // empty instead of keeping former kinds.
    selection_end_table(0);
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const int slots = selection_on_command_craft(*control) ? selection_hardpoints : selection_loadout_slots;
    int kinds = 0;
    for (int weapon_slot = 0; weapon_slot < slots; ++weapon_slot) {
        const int item = player_craft->weapon_item_or_none(weapon_slot);
        if (selection_passed_over(weapon_slot, item, guided_only))
            continue;
        if (const int known = selection_kind_of(item, kinds); known >= 0) {
            ++missile_kinds.count[known];
            continue;
        }
        // With the table full, further new kinds are dropped, but the loop goes on so that known
        // kinds are still counted.
        if (kinds == missile_kinds_capacity)
            continue;
        missile_kinds.item[kinds] = item;
        missile_kinds.count[kinds] = 1;
        missile_kinds.slot[kinds] = weapon_slot;
        // The end mark moves with each new kind. Items 5, 5, 7 in slots 0 to 2 give items 5, 7,
        // no_item with counts 2, 1, 0 and first slots 0, 2.
        selection_end_table(++kinds);
    }
}

void missile_select_step(bool backward)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->mtd_states == nullptr || !player_craft->has_missile_system())
        return;
    // Must come before the build, so that units just loaded appear in the table.
    selection_reload_vehicle(*control);
    missile_kinds_build(false);
    const int kinds = selection_kind_count();
    lock_record& selection = control->mtd_states[0];
    // As a signed byte, a stored 255 reads as -1, no selection. The lookup goes by item, so a
    // later slot of the same kind is recognised too; an item not in the table counts as no
    // selection.
    const int current = static_cast<int8_t>(selection.weapon_slot) >= 0
                            ? selection_kind_of(player_craft->selected_weapon_item(0), kinds)
                            : -1;
    // With three kinds, forward goes none, 0, 1, 2, none and backward none, 2, 1, 0, none. With no
    // kinds both directions fall outside the range and reset the selection.
    const int next = current >= 0 ? (backward ? current - 1 : current + 1) : (backward ? kinds - 1 : 0);
    if (next < 0 || next >= kinds)
        mtd_state_reset(selection);
    else
        selection_take(selection, next);
}

void missile_select_item(int item)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->mtd_states == nullptr)
        return;
    // On the command craft this covers 30 slots where the kind table covers 20, so slots 20 to 29
    // can be selected by item but not by stepping.
    const int slots = selection_on_command_craft(*control) ? selection_command_craft_slots : selection_loadout_slots;
    for (int weapon_slot = 0; weapon_slot < slots; ++weapon_slot) {
        if (player_craft->weapon_item_or_none(weapon_slot) == item && !player_has_mount(weapon_slot)) {
            control->mtd_states[0].weapon_slot = static_cast<uint8_t>(weapon_slot);
            return;
        }
    }
    missile_select_step(false);
}
