/*
 * Sets up a fresh world when no saved one was restored, by walking the region table once for each
 * stage. The stages share that table, player_craft and autogen, and their order matters: the later
 * walks go through the object lists of regions loaded first, and the craft has to be chosen before
 * it is placed. The first updates run late, so that scripts find the player's craft and the wing
 * generators already handled. The loading screen is redrawn along the way.
 */
#include "mission/save_file_globals.h"
#include "shell/world_restart_steps.h"

#include <cstdio>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "mission/script_start_services.h"
#include "mission/script_triggers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "shell/player_start.h"
#include "shell/world_restart.h"
#include "ship/gamer.h"
#include "world/region_load.h"
#include "world/waypoint_sets.h"
#include "world/wings.h"

namespace {

constexpr uint32_t scenario_first_update_flag = 0x1000000;
constexpr int scenario_command_craft = 0;
constexpr int scenario_fighter = 1;
constexpr int scenario_shuttle = 17;
constexpr int scenario_vehicle = 33;
constexpr int scenario_crewman = 65;
constexpr int scenario_person = 66;
constexpr int scenario_launch_bits = 0x3;
constexpr int scenario_in_space = 1;
constexpr int scenario_on_surface = 2;
constexpr int scenario_external_view = 31;

// The craft slot the player flies for an object type code; -1 keeps player_craft.
int scenario_slot_for_type(int16_t code)
{
    // The results are indexes into craft_slots: code 20 gives slot 17, code 5 gives slot 66, and
    // code 6, which no case lists, gives -1.
    switch (code) {
    case 21: case 23: case 24: return scenario_command_craft;
    case 19: case 22: return scenario_fighter;
    case 20: return scenario_shuttle;
    case 18: case 28: return scenario_vehicle;
    case 5: case 7: case 8: case 9: case 34: case 35: case 36: case 37: return scenario_person;
    case 11: case 13: case 14: case 15: case 17: case 25: case 26: case 32: case 33: return scenario_crewman;
    default: return -1;
    }
}

void scenario_load_regions()
{
    restart_log(1, "Loading start region\n");
    // The two extra steps keep the bar short of full until the scenario is ready. With 8 regions
    // there are 10 steps: the loop shows 0.0 to 0.7, the call after it 0.9, and
    // restart_scenario_start() ends on 1.0.
    const float steps = static_cast<float>(region_count + 2);
    for (int i = 0; i < region_count; ++i) {
        char detail[64];
        // A long region name is cut to fit the buffer, as snprintf writes at most 63 characters
        // and the terminating NUL.
        std::snprintf(detail, sizeof detail, "LOADING %s REGION SCRIPT", regions[i].name != nullptr ? regions[i].name : "");
        loading_progress(static_cast<float>(i) / steps, text_lookup("LOADING_SCENARIO"), detail);
        region_load(&regions[i], true, false);
    }
    loading_progress(static_cast<float>(region_count + 1) / steps, text_lookup("LOADING_SCENARIO"),
                     text_lookup("STARTING_SCENARIO"));
}

void scenario_place_scripted_objects()
{
    for (int i = 0; i < region_count; ++i) {
        for (dynamic* object = regions[i].objects; object != nullptr; object = object->next) {
            if (object->script == nullptr)
                continue;
            // Cleared before the script places the object. scenario_fire_first_updates() later
            // asks for a movement only where the bit has been set again by then.
            object->coll_flags &= static_cast<uint8_t>(~COLL_COLLIDABLE);
            script_place_object(&regions[i], object);
            script_fire_start(object);
        }
    }
}

// The slot the record's craft type makes the player fly; a record that names no type keeps the
// craft it had.
void scenario_choose_player_craft()
{
    const int type = player_craft_type();
    // A negative type cannot index object_types, so it is logged and player_craft stays as it was.
    if (type < 0) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "No object type for asset class '%s' or self model '%s'\n", gamer->assetClass,
                         gamer->selfModel);
        return;
    }
    const int slot = scenario_slot_for_type(object_types[type].type);
    if (slot < 0)
        return;
    player_craft = &craft_slots[slot];
    // A player on foot starts as crew index 0 with the air filled to capacity; no other slot gets
    // these two values here.
    if (slot == scenario_person) {
        player_craft->crew_index = 0;
        player_craft->air_ms = player_craft->air_capacity();
    }
}

// The player's craft in the start region, out with its reactor and engines running.
void scenario_place_player_craft()
{
    region* const start = region_load(find_region(gamer->startRegion), false, false);
    if (player_craft == nullptr)
        return;
    player_craft->region = start;
    place_player_craft(player_craft, start);
    player_craft->set_target(nullptr);
    player_craft->shield = 0;
    craft_control* const control = craft_control_of(player_craft);
    // A craft without a craft_control skips the launch state but still gets its view, reactor and
    // engines.
    if (control != nullptr) {
        control->deploy_state = 1;
        control->launch_flag |= scenario_launch_bits;
    }
    view_mode = scenario_external_view;
    player_craft->reactor_start();
    player_craft->engines_start();
}

void scenario_arm_wing_generators()
{
    // restart_player_side() has set autogen to 1. It is held at 0 during the generate_wing() calls
    // and then put back.
    const int kept = autogen;
    autogen = 0;
    restart_log(-1, "Adding AG events\n");
    for (int i = 0; i < region_count; ++i) {
        for (int g = 0; g < regions[i].generator_count; ++g)
            generate_wing(regions[i].generators[g], nullptr);
    }
    autogen = kept;
}

void scenario_fire_first_updates()
{
    for (int i = 0; i < region_count; ++i) {
        for (dynamic* object = regions[i].objects; object != nullptr; object = object->next) {
            if ((object->flags & scenario_first_update_flag) != 0) {
                script_fire_first_update(object);
                // Set between the two triggers, so the bit is already there when the activation
                // script runs.
                object->coll_flags |= COLL_FIRST_ACTIVATION;
                script_fire_activated(object);
            }
            // Tested after the triggers, so a change they make to the script or the collidable bit
            // counts.
            if (object->script != nullptr && (object->coll_flags & COLL_COLLIDABLE) != 0)
                script_next_movement(object);
        }
    }
}

void scenario_ask_for_launch()
{
    // Without a craft or a region the player counts as being in space.
    const bool on_surface = player_craft != nullptr && player_craft->region != nullptr &&
                            player_craft->region->surface_kind != 0;
    // The launch bit is added to the option and the other bits stay: 0x2000 becomes 0x2002 on a
    // surface.
    config_mgr.setExitOption(config_mgr.getExitOption() | (on_surface ? scenario_on_surface : scenario_in_space));
}

}  // namespace

void restart_scenario_start()
{
    view_toggle = 0;
    restart_log(1, "Initialise waypoints\n");
    waypoint_sets_reset_all();
    // Every slot goes back to 0 first, so no deploy state of the last game survives into the new
    // scenario.
    for (int i = 0; i < craft_slot_count; ++i)
        craft_slots[i].deploy_state = 0;
    scenario_load_regions();
    scenario_place_scripted_objects();
    scenario_choose_player_craft();
    scenario_place_player_craft();
    scenario_arm_wing_generators();
    scenario_fire_first_updates();
    scenario_ask_for_launch();
    loading_progress(1.0f, text_lookup("LOADING_SCENARIO"), text_lookup("LOADING_COMPLETED"));
}
