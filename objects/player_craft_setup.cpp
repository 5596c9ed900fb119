/*
 * Turns an object into one of the player's craft. prepare_player_craft first sets what all craft
 * share, then the displays and map filter that depend on the region, and last what belongs to the
 * slot's kind. For the person's slot that last step also equips crew member 0 and moves that
 * member to another room. Texts are heap copies owned by the craft, so a new one replaces and
 * frees the old.
 */
#include "objects/player_craft_setup.h"

#include <climits>
#include <cstring>
#include <new>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr const char* setup_source = "Restart";
constexpr int setup_person_slot = 66;
constexpr int32_t setup_fuel_per_gauge_point = 1000000;
// Real-time map filter: the ground, air and space classes, and the contact kinds always shown.
constexpr int32_t setup_rtm_class_bits = 0x1c00;
constexpr int32_t setup_rtm_ground = 0x400;
constexpr int32_t setup_rtm_air = 0x800;
constexpr int32_t setup_rtm_space = 0x1000;
constexpr int32_t setup_rtm_contact_kinds = 0x7f0000;
// The player's person leaves the bridge for the post of the away team.
constexpr int setup_person_room = 107;
constexpr int16_t setup_person_assignment = 859;

// No region at all counts as space.
bool setup_on_surface(const region* where)
{
    return where != nullptr && where->surface_kind != 0;
}

bool setup_ground_slot(int slot)
{
    return (slot >= 33 && slot <= 48) || slot == setup_person_slot;
}

void setup_reset_mtd_states(craft_slot& slot)
{
    if (slot.mtd_states == nullptr)
        return;
    // The command craft's array must hold the full count of records; other craft have only their
    // first one reset.
    const int count = slot.slot == 0 ? mtd_states_command_craft : 1;
    for (int i = 0; i < count; ++i)
        mtd_state_reset(slot.mtd_states[i]);
}

// A label or pilot text, replacing any the craft had.
void setup_set_text(char*& field, const char* text, int line)
{
    // The old text is freed before the copy is made, so text must not point into it. The field
    // must be null or come from new[].
    delete[] field;
    field = dup_string(text, setup_source, line);
}

void setup_fuel_from_record(craft_slot& slot)
{
    // Without a gauge the fuel stays as it was. A gauge of 50 gives 50000000; the product is
    // formed in 32 bits, which holds gauges up to 2147.
    if (const int16_t* const gauge = craft_record_charge(slot.slot))
        slot.fuel = *gauge * setup_fuel_per_gauge_point;
}

void setup_rtm_filter(craft_slot& slot, const region* where)
{
    // Clearing all three class bits first leaves exactly one set afterwards. For a fighter on a
    // surface, 0x1401 becomes 0x1, then 0x801, and ends as 0x7f0800 once the contact kinds are
    // added and bit 0 is cleared.
    int32_t filter = slot.rtm_filter & ~setup_rtm_class_bits;
    if (setup_on_surface(where))
        filter |= setup_ground_slot(slot.slot) ? setup_rtm_ground : setup_rtm_air;
    else
        filter |= setup_rtm_space;
    slot.rtm_filter = (filter | setup_rtm_contact_kinds) & ~1;
}

// The player's own person: equipped from the crew member's kit and sent off the ship.
void setup_person(craft_slot& slot, const region* where)
{
    if (!setup_on_surface(where))
        slot.fp_flying = 1;
    // Index 0 is the same crew member who gets the assignment and the room below.
    slot.crew_index = 0;
    slot.fp_equip();
    slot.fp_best_weapon(0);
    if (PERSON_CLASS* const person = crew_member(0)) {
        if (where != nullptr && where->entry_item != nullptr)
            person->setMissionTarget(where->entry_item->number);
        person->setAssignment(setup_person_assignment);
        person->setMission(0);
        // In this room player_aboard answers false for every slot from 0 to 48.
        gamer->putPersonInRoom(0, setup_person_room);
    }
    slot.hold();
}

void setup_by_kind(craft_slot& slot, const region* where)
{
    // The slot ranges do not overlap, so at most one block applies. Shuttles and vehicles keep the
    // pilot text they had.
    const int n = slot.slot;
    if (n == 0) {
        slot.speed = 225.0f;
        slot.set_script_ids(0, 0x1003);
        setup_set_text(slot.pilot_name, "OFFICER_FLO.BMP", __LINE__);
        setup_set_text(slot.label_name, "COMMAND CRAFT", __LINE__);
    }
    if (n >= 1 && n <= 16) {
        slot.set_script_ids(0, 0x1004);
        setup_fuel_from_record(slot);
        setup_set_text(slot.pilot_name, "PILOT.BMP", __LINE__);
        setup_set_text(slot.label_name, "FC", __LINE__);
    }
    if (n >= 17 && n <= 32) {
        slot.set_script_ids(0, 0x1005);
        setup_fuel_from_record(slot);
        setup_set_text(slot.label_name, "SC", __LINE__);
    }
    if (n >= 33 && n <= 48) {
        slot.set_script_ids(0, 0x1006);
        setup_fuel_from_record(slot);
        setup_set_text(slot.label_name, "OC", __LINE__);
    }
    if (n == setup_person_slot)
        setup_person(slot, where);
}

}  // namespace

char* dup_string(const char* text, const char* source, int line)
{
    // The text must not be null. The extra byte carries the terminating zero.
    const size_t length = std::strlen(text);
    char* const copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
        alloc_failed(source, line);
    std::memcpy(copy, text, length + 1);
    return copy;
}

void prepare_player_craft(dynamic* craft, region* where)
{
    craft->speed = 100.0f;
    craft->ident = INT_MAX;
    craft_control* const control = craft_control_of(craft);
    // An object without craft control keeps just the speed and ident set above. The cast below
    // relies on every object that passes being a craft_slot.
    if (control == nullptr)
        return;
    craft_slot& slot = static_cast<craft_slot&>(*craft);
    setup_reset_mtd_states(slot);
    slot.hud_word_a = static_cast<int16_t>(craft->shield_max & 0xffff);
    craft->race = player_race;
    craft->side = player_caste;
    control->target = nullptr;
    craft->towing = nullptr;
    // Marks the craft as out: player_aboard takes a deploy_state of 0 as stowed in the command
    // craft.
    slot.deploy_state = 1;
    // Mode 2 is for space, 1 for vehicles and the person on a surface, 0 for other craft there.
    if (!setup_on_surface(where))
        slot.target_display_mode = 2;
    else
        slot.target_display_mode = setup_ground_slot(slot.slot) ? 1 : 0;
    setup_rtm_filter(slot, where);
    slot.landing_state = 0;
    slot.engine_on = 1;
    slot.reactor_on = 1;
    setup_reset_mtd_states(slot);
    // Must follow the common speed of 100, which it replaces with 225 for the command craft.
    setup_by_kind(slot, where);
}
