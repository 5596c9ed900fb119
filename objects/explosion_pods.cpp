/*
 * Settles what outlives a destroyed object: its cargo, its escape units, its pilot and the craft
 * tied to its bays. explosion_launch_pods comes first, and the escape unit it returns is what
 * explosion_fighter_lost needs to let a pilot eject. Cargo changes hands through one shared
 * manifest, which is filled from the object, written to the receiving unit, cleared and then
 * written back to empty the object. explosion_release_bays then cuts the links between launchers
 * and the craft they launched. Random cargo for units that inherit nothing is built on the same
 * list helpers.
 */
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/explosion.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/pilot_chatter.h"
#include "world/object_groups.h"
#include "world/transitions.h"

namespace {

constexpr int pods_kind_escape = 6;
constexpr int pods_kind_cargo_unit = 10;
constexpr int pods_kind_pod_cargo = 13;
constexpr int pods_first_crew_item = 445;
constexpr int pods_last_crew_item = 461;
// The command craft's first pod points are not escape units.
constexpr int pods_command_craft_skipped = 4;
// Draws cover items 0 to 434, so the crew items, 445 to 461, are never picked.
constexpr int pods_random_items = 435;
constexpr int pods_item_tries = 10;
constexpr int16_t pods_bay_lost = 4;
constexpr int pods_resupply_minutes = 1800;
constexpr int16_t pods_no_crew = -1;
constexpr uint8_t pods_ejected = 2;
constexpr uint8_t pods_autopilot_home = 3;

// The shared cargo manifest: one count per item while cargo changes hands.
std::array<int16_t, item_def_count> pods_manifest{};

cargo_entry* pods_new_cargo_list(int entries)
{
    // The trailing parentheses value-initialise the entries. fill_random_cargo relies on this, as
    // an entry for which no draw fits is left as it was created.
    cargo_entry* const list = new (std::nothrow) cargo_entry[static_cast<size_t>(entries)]();
    if (list == nullptr)
        alloc_failed(".\\dyn_gen", 2601);
    return list;
}

void pods_free_cargo_list(dynamic& object)
{
    delete[] object.cargo;
    object.cargo = nullptr;
    object.n_cargo = 0;
}

// The object's compact list becomes the manifest's items.
void pods_write_cargo(dynamic& object)
{
    // The old list goes first, so its counts must already be in the manifest. Counts of 5 for item
    // 3 and 2 for item 7 become the entries {3, 5} and {7, 2} with n_cargo 2. An empty manifest
    // leaves a null list.
    pods_free_cargo_list(object);
    int entries = 0;
    for (const int16_t count : pods_manifest)
        entries += count > 0 ? 1 : 0;
    // The entry count is stored in eight bits. Beyond 255 different items the fill loop stops
    // early, and the highest item numbers are dropped.
    if (entries > UINT8_MAX)
        entries = UINT8_MAX;
    if (entries == 0)
        return;
    object.cargo = pods_new_cargo_list(entries);
    object.n_cargo = static_cast<uint8_t>(entries);
    int n = 0;
    for (int item = 0; item < item_def_count && n < entries; ++item) {
        if (pods_manifest[static_cast<size_t>(item)] > 0)
            object.cargo[n++] = {static_cast<int16_t>(item), pods_manifest[static_cast<size_t>(item)]};
    }
}

// The object's cargo, without its crew, goes into the unit.
void pods_move_cargo(dynamic& object, dynamic& unit)
{
    for (int item = 0; item < item_def_count; ++item)
        pods_manifest[static_cast<size_t>(item)] = static_cast<int16_t>(object.cargo_count(item));
    // Crew items are struck from the manifest before the unit is written, yet the object is
    // emptied completely below, so they end up in neither.
    for (int item = pods_first_crew_item; item <= pods_last_crew_item; ++item)
        pods_manifest[static_cast<size_t>(item)] = 0;
    pods_write_cargo(unit);
    pods_manifest.fill(0);
    for (int item = 0; item < item_def_count; ++item)
        object.cargo_add(item, static_cast<int16_t>(-object.cargo_count(item)));
    // The manifest is all zero by now, so this write frees the object's list and leaves n_cargo at
    // 0. A later pod of the same object therefore finds no cargo to take.
    pods_write_cargo(object);
}

bool pods_has_cargo(const dynamic& object)
{
    return object.n_cargo > 0;
}

// A unit that takes the whole cargo stays for good.
void pods_cargo_unit_loaded(dynamic& object, dynamic& unit)
{
    unit.hold();
    pods_move_cargo(object, unit);
    unit.life_ms = 0;
}

void pods_launch_cargo_unit(dynamic& object)
{
    // Objects with pod points are left out because, outside the player's fleet, their pods take
    // the cargo. Cargo objects are left out so that a destroyed one does not produce another.
    if (!pods_has_cargo(object) || object.n_pods != 0 || explosion_type_code(object) == OBJTYPE_CARGO)
        return;
    dynamic* const unit =
        object.launch(object.region, pods_kind_cargo_unit, 0, nullptr, 0, "CARGO1.3D", 1.0f, pods_no_crew);
    if (unit != nullptr)
        pods_cargo_unit_loaded(object, *unit);
}

void pods_launch_pod_cargo(dynamic& object, int index)
{
    const bool loaded = pods_has_cargo(object);
    // An empty object gets a unit from only about half of its pod points; the random draw is
    // skipped while there is still cargo to save.
    if (!loaded && game_rand() % 2 != 0)
        return;
    dynamic* const unit =
        object.launch(object.region, pods_kind_pod_cargo, index, nullptr, 0, nullptr, 1.0f, pods_no_crew);
    if (unit == nullptr)
        return;
    if (loaded) {
        pods_cargo_unit_loaded(object, *unit);
        return;
    }
    unit->hold();
    // Gives 5 to 10 entries of one item each. The life below runs from 300000 to 899940 ms, so
    // from five to just under fifteen minutes.
    unit->fill_random_cargo(game_rand() % 6 + 5, 1);
    unit->life_ms = (game_rand() % 10000 + 5000) * 60;
}

dynamic* pods_launch_escape_unit(dynamic& object, int index)
{
    dynamic* const unit =
        object.launch(object.region, pods_kind_escape, index, nullptr, 0, nullptr, 1.0f, pods_no_crew);
    if (unit != nullptr && &object != player_craft)
        unit->flee(nullptr);
    return unit;
}

void pods_player_lost_view(dynamic& slot)
{
    if (&slot == player_craft) {
        viewed_object = &slot;
        transit_player_destroyed();
    }
}

// The pilot ejects: the slot takes the escape unit's place and flies home; the wreck stays behind
// as an ordinary object.
void pods_eject(dynamic& slot, craft_control& control, dynamic& escape_unit)
{
    // Fighter slots count from 1 and gamer's fighters from 0, so slot 3 is fighter 2.
    const int fighter = slot.slot - 1;
    control.deploy_state = pods_ejected;
    if (gamer != nullptr) {
        gamer->fighterEvacuated(fighter);
        pilot_chatter(slot.slot, text_lookup("PILOT_BAILOUT"));
        if (gamer->commandsCapitalShip == 0)
            gamer->evacPodsLost(fighter);
    }
    // The fields below are set after the swap so that they apply to the slot as an escape unit;
    // set earlier, they would describe the craft that becomes the wreck.
    dynamic::swap(slot, escape_unit);
    slot.model_group = find_group("EJECTPOD.3D");
    slot.launcher = &craft_slots[0];
    control.autopilot = pods_autopilot_home;
    if (slot.region != nullptr && slot.region->surface_kind != 0) {
        slot.ai_state = AI_STATE_LAND;
        slot.order = ORDER_BAIL_OUT;
    } else {
        slot.return_to_base();
    }
}

void pods_release_launcher_bay(dynamic& object)
{
    dynamic* const launcher = object.launcher;
    if (launcher == nullptr || launcher->bays == nullptr)
        return;
    for (int i = 0; i < launcher->n_fighters; ++i) {
        bay_entry& bay = launcher->bays[i];
        if (bay.craft != &object)
            continue;
        bay.craft = nullptr;
        bay.state = pods_bay_lost;
        // Holds the game minute at which the resupply is due, not a duration: at minute 600 it
        // becomes 2400. The log line subtracts the current minute again.
        bay.word = game_minute + pods_resupply_minutes;
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s fighter %d destroyed (resupply in %d minutes)\n",
                         object_display_name(launcher), i, bay.word - game_minute);
    }
}

void pods_rehome_craft(dynamic& object)
{
    const objdef* const def = object.type_record();
    const bool rebuilt = def != nullptr && def->dormant_ms != 0;
    for (int i = 0; object.bays != nullptr && i < object.n_fighters; ++i) {
        dynamic* const craft = object.bays[i].craft;
        // Craft that have since been given another launcher are not touched.
        if (craft == nullptr || craft->launcher != &object)
            continue;
        // Craft other than persons pass to the object's own launcher, which may be null. A person
        // heads back if the type has a dormant time, otherwise gets that launcher only when in the
        // same region, and none elsewhere.
        if (!craft->is_person())
            craft->launcher = object.launcher;
        else if (rebuilt)
            craft->return_to_base();
        else
            craft->launcher = craft->region == object.region ? object.launcher : nullptr;
    }
}

}  // namespace

dynamic* explosion_launch_pods(dynamic& object)
{
    pods_launch_cargo_unit(object);
    dynamic* escape_unit = nullptr;
    for (int i = 0; i < object.n_pods; ++i) {
        if (!object.in_player_fleet()) {
            pods_launch_pod_cargo(object, i);
        } else if (!object.is_command_craft() || i >= pods_command_craft_skipped) {
            // A failed launch does not wipe out an earlier unit. On a command craft with six pod
            // points only indices 4 and 5 get here.
            if (dynamic* const unit = pods_launch_escape_unit(object, i))
                escape_unit = unit;
        }
    }
    return escape_unit;
}

void explosion_fighter_lost(dynamic& slot, dynamic* escape_unit, bool allow_pods)
{
    craft_control* const control = craft_control_of(&slot);
    if (control == nullptr)
        return;
    slot.reset_waypoints();
    if (control->is_deployed()) {
        control->pilot_report_level = 0;
        control->copilot_report_level = 0;
        // Ejecting sets the state to pods_ejected, so a later loss of the same slot takes the
        // second branch below, where the pod itself is lost.
        if (escape_unit != nullptr && allow_pods) {
            pods_eject(slot, *control, *escape_unit);
        } else {
            if (gamer != nullptr && gamer->career == 0)
                gamer->fighterLost(slot.slot - 1);
            control->deploy_state = 0;
        }
        pods_player_lost_view(slot);
    } else if (control->deploy_state == pods_ejected) {
        if (gamer != nullptr)
            gamer->evacPodsLost(slot.slot - 1);
        control->deploy_state = 0;
    }
}

void explosion_release_bays(dynamic& object)
{
    pods_release_launcher_bay(object);
    pods_rehome_craft(object);
}

void dynamic::fill_random_cargo(int entries, int count)
{
    if (entries <= 0)
        return;
    // Freeing also zeroes n_cargo, so the new count has to be set afterwards. With entries at zero
    // or less the method has already returned and the old cargo stays.
    pods_free_cargo_list(*this);
    n_cargo = static_cast<uint8_t>(entries > UINT8_MAX ? UINT8_MAX : entries);
    cargo = pods_new_cargo_list(n_cargo);
    int budget = game_rand() % 500 + 150;
    for (int e = 0; e < n_cargo; ++e) {
        for (int tries = 0; tries < pods_item_tries; ++tries) {
            const int item = game_rand() % pods_random_items;
            const int pack = item_defs != nullptr ? item_pack_size(item_defs[item]) : 0;
            // The budget starts between 150 and 649, and a pack must be strictly smaller than what
            // is left: with 200 left, a pack of 200 is refused and one of 60 leaves 140. After ten
            // refusals the entry is given up.
            if (pack >= budget)
                continue;
            cargo[e] = {static_cast<int16_t>(item), static_cast<int16_t>(count)};
            budget -= pack;
            break;
        }
    }
    if (is_civilian_person())
        cargo_expand();
}
