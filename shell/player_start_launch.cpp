/*
 * Takes the player's craft from its start placement into play. launch_from_station places the
 * craft, resets its targets and transit state, and sets view, hull and fuel by craft kind. Then it
 * either sends the craft out under the external camera or leaves it where it stands, on a surface
 * possibly resting on the object beneath. The placement has to come first, because it sets the
 * sea-level and pad flags that are read here.
 */
#include "objects/view_selection.h"
#include "shell/player_start.h"
#include "world/ground_objects.h"

#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/script_start_services.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "shell/frame_loop.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"
#include "world/world_tick.h"

namespace {

// The first four values are row numbers of launch_views, so their order must match that table;
// launch_other has no row.
enum : int { launch_command_craft, launch_fighter, launch_shuttle, launch_vehicle, launch_other };

constexpr int launch_person_slot = 66;
constexpr int launch_station_transit = 2;
constexpr int launch_station_transit_ms = 5500;
constexpr int32_t launch_full_tank = 100000000;
constexpr int launch_map_scale = 26;
constexpr uint8_t launch_state_bits = 0x3;

struct launch_view {
    int view;
    int hull_system;
};

// The cockpit view and the hull system of each craft kind.
constexpr launch_view launch_views[] = {{0, 63}, {6, 15}, {12, 11}, {18, 13}};

// A scripted altitude of 0 counts as none given, just as the surface placement leaves the ground
// height alone for it.
bool launch_height_given()
{
    return script_start_point_set() && script_start_point.altitude_ft != 0;
}

// The hull as the record's hull system has it.
void launch_hull_from_record(dynamic& craft, int hull_system)
{
    int count = 0;
    const ship_system* const systems = craft_systems_of(craft.slot, count);
    // Without such a system the hull keeps the value it has.
    if (systems == nullptr || hull_system >= count)
        return;
    // Health is a percentage of hull_max. The product needs 64 bits: 75 * 40000000 is 3000000000,
    // beyond int32_t, while the result 30000000 fits.
    craft.hull = static_cast<int32_t>(int64_t{ship_system_health(systems[hull_system])} * craft.hull_max / 100);
}

void launch_view_and_hull(craft_slot& craft)
{
    const int kind = craft_slot_kind(craft.slot);
    // The person is handled before the table is used and keeps hull and fuel as they are. The type
    // and index written here replace those launch_from_station has just stored.
    if (craft.slot == launch_person_slot) {
        view_mode = 24;
        craft.mfd2_on = 0;
        craft.mfd_toggle_a = 0;
        craft.mfd_toggle_b = 0;
        gamer->craftType = 4;
        gamer->craftIndex = 0;
        return;
    }
    if (kind == launch_other)
        return;
    view_mode = launch_views[kind].view;
    // The command craft keeps the fuel it has; the other kinds in the table start full.
    if (kind != launch_command_craft)
        craft.fuel = launch_full_tank;
    launch_hull_from_record(craft, launch_views[kind].hull_system);
}

bool launch_flies_out(const craft_slot& craft)
{
    const int kind = craft_slot_kind(craft.slot);
    // A craft without a region also stays in place, which is why the caller tests the region again
    // before resting it on something.
    return craft.region != nullptr && craft.region->surface_kind == 0 && craft.slot != launch_person_slot &&
           (kind == launch_command_craft || kind == launch_fighter || kind == launch_shuttle);
}

// Out of the station under the external camera for the launch sequence.
void launch_out_of_station()
{
    // Only bit 1 of the random number counts: 6 gives view 3, 5 gives view 2.
    set_external_view((game_rand() & 2) != 0 ? 3 : 2, 1, 2.0f);
    external_view_mode = 3;
    transit_state = launch_station_transit;
    transit_timer_ms = launch_station_transit_ms;
}

// Standing where the placement put the craft, on the ground unless it starts afloat or aloft.
void launch_in_place(craft_slot& craft)
{
    const bool height_given = launch_height_given();
    // A scripted height keeps the craft aloft. Otherwise it stands on the ground, except at sea
    // level without a pad, where it starts afloat.
    if ((start_at_sea_level == 0 && !height_given) || (start_on_pad != 0 && !height_given)) {
        craft.on_ground = 1;
        craft.speed = 0.0f;
        // The placement has already turned the start speed into velocity, so clearing speed alone
        // would leave the craft moving.
        vec3d_clear(craft.vel);
    }
    craft.fp_ride = 0;
    transit_state = 0;
    transit_timer_ms = 0;
    external_view_on = 0;
    viewed_object = nullptr;
    external_view_mode = 1;
    craft.set_target(nullptr);
    static_cast<craft_control&>(craft).target = nullptr;
    craft.landing_state = 0;
    craft.map_scale = launch_map_scale;
    // Clears the 1 that launch_from_station stored; a craft flying out keeps it.
    craft.launch_flag &= static_cast<uint8_t>(~launch_state_bits);
}

// On a surface the craft rests on the object it stands over (a pad or a deck), when there is one.
void launch_rest_on_ground_object(craft_slot& craft)
{
    craft.camera_point = craft.orient.origin;
    dynamic* const ground = pte_find_ground_object(craft.region, craft.pos, 0.0);
    if (ground == nullptr)
        return;
    // The probe is a vertical line through the craft's x and y. For an object of radius 50 it runs
    // from height -100 to 100.
    const double reach = 2.0 * ground->radius;
    const vec3d from{craft.pos.x, craft.pos.y, -reach};
    const vec3d to{craft.pos.x, craft.pos.y, reach};
    const double height = surface_height_at(craft.region, from, to, ground) + craft.ground_height();
    vec3d forward;
    frame3d_get_column(forward, craft.orient, 0);
    const vec3d at{craft.pos.x, craft.pos.y, height};
    vec3d ahead;
    vec3d_add(ahead, at, forward);
    // Looking at a point one forward step from the new position keeps the heading while the height
    // changes.
    craft.face_towards(at, ahead);
    craft.on_ground = 1;
    craft.speed = 0.0f;
    craft.land_on(ground, false);
}

}  // namespace

void launch_from_station()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // The cast relies on the check above that the player's craft has a craft_control.
    craft_slot& craft = static_cast<craft_slot&>(*player_craft);
    settle_factor = 0.0f;
    craft.in_transition = 0;
    transit_state = 0;
    transit_timer_ms = 0;
    // Must run before dockLocation is emptied below: with an empty name the space placement
    // accepts the first station it meets.
    place_player_at_start(&craft, craft.region);
    if (debug_log != nullptr && debug_level > 1)
        std::fprintf(debug_log, "Launch from station : '%s'\n", gamer->dockLocation);
    gamer->dockLocation[0] = '\0';
    craft.launch_flag = 1;
    static_cast<craft_control&>(craft).target = nullptr;
    craft.set_target(nullptr);
    craft.launch_word = 0;
    gamer->craftType = craft_slot_kind(craft.slot);
    gamer->craftIndex = static_cast<int16_t>(craft_slot_index_in_kind(craft.slot));
    launch_view_and_hull(craft);
    if (launch_flies_out(craft)) {
        launch_out_of_station();
    } else {
        launch_in_place(craft);
        // A craft with a scripted height is left out, since resting it on an object would undo
        // that height.
        if (craft.region != nullptr && craft.region->surface_kind != 0 && !launch_height_given())
            launch_rest_on_ground_object(craft);
    }
    craft.anomaly = nullptr;
}
