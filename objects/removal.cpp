/*
 * Takes an object out of play: vanish ends its effects, tells the script system, marks the object
 * vanished, then clears what other tables still hold about it. A fleet craft lost on its way out
 * is reported to gamer, and a unit listed in slot 0 takes its team with it. vanish itself neither
 * unlinks nor frees the object.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/script_triggers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/explosion.h"
#include "objects/object_names.h"
#include "ship/atv_records.h"
#include "ship/gamer.h"
#include "ship/team_record.h"
#include "world/waypoint_sets.h"

namespace {

constexpr uint8_t removal_deploy_lost = 5;
constexpr int removal_first_shuttle_slot = 17;
constexpr int removal_first_vehicle_slot = 33;
constexpr int removal_last_vehicle_slot = 48;
constexpr int16_t removal_team_destroyed = 3;

// A craft that left the world while on its way out is lost with its record.
void removal_craft_lost(dynamic& object)
{
    craft_control* const control = craft_control_of(&object);
    // Deploy state 5 alone counts as a loss. Clearing it to 0 at the end keeps a second vanish
    // from reporting the same craft again.
    if (control == nullptr || control->deploy_state != removal_deploy_lost)
        return;
    // Slots 33 to 48 are the vehicles, so slot 35 is reported as vehicle 35 - 33 = 2.
    const bool vehicle = object.slot >= removal_first_vehicle_slot && object.slot <= removal_last_vehicle_slot;
    if (!object.is_fighter_slot() && !object.is_shuttle_slot() && !vehicle)
        return;
    if (gamer != nullptr) {
        if (object.is_fighter_slot())
            gamer->fighterLost(object.slot - 1);
        else if (object.is_shuttle_slot())
            gamer->shuttleLost(object.slot - removal_first_shuttle_slot);
        else
            gamer->vehicleLost(object.slot - removal_first_vehicle_slot);
    }
    control->deploy_state = 0;
}

// A team unit of the command craft that leaves the world is gone with its team.
void removal_team_unit_gone(const dynamic& object)
{
    dynamic* (&units)[atv_unit_count] = craft_slots[0].atv_units;
    for (int unit = 0; unit < atv_unit_count; ++unit) {
        if (units[unit] != &object)
            continue;
        if (TEAM_CLASS* const team = atv_record_at(unit))
            team->state = removal_team_destroyed;
        units[unit] = nullptr;
    }
}

}  // namespace

void dynamic::vanish()
{
    explosion_release_member(*this);
    effects_stop();
    if (region != nullptr)
        region->probe_coverage = 0;
    if (debug_log != nullptr && debug_level >= 2)
        std::fprintf(debug_log, "%s vanished\n", object_display_name(this));
    if (has_script_id())
        script_fire_removed(this);
    ai_state = AI_STATE_HALT;
    status = STATUS_VANISHED;
    life_ms = -1;
    removal_craft_lost(*this);
    removal_team_unit_gone(*this);
    // A crew_index outside the table, such as the negative one of an object that is no crew
    // member, must not index it.
    if (crew_index >= 0 && crew_index < person_waypoint_entries)
        person_waypoint_set[static_cast<size_t>(crew_index)] = -1;
}
