// What a craft does at the waypoint it reached, and how it moves on along its waypoint set.
#include <cstdint>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_call_signs.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/pilot_chatter.h"
#include "world/waypoint_sets.h"

namespace {

// Action codes of the waypoints.
constexpr uint8_t waypoint_deliver_cargo = 212;
constexpr uint8_t waypoint_deliver_team = 213;
constexpr uint8_t waypoint_deliver_drone = 214;
constexpr uint8_t waypoint_deliver_vehicle = 215;
constexpr uint8_t waypoint_halt = 237;
constexpr uint8_t waypoint_land = 245;

// A block of action codes standing for the drones or vehicles first..first + count - 1.
struct waypoint_collect_block {
    uint8_t code;
    int count;
    int first;
};

// Drones and vehicles 5-16 have the early codes, 1-4 were added after them.
constexpr waypoint_collect_block waypoint_drone_blocks[] = {{176, 12, 4}, {218, 4, 0}};
constexpr waypoint_collect_block waypoint_vehicle_blocks[] = {{188, 12, 4}, {222, 4, 0}};

// Results of waypoint_action.
constexpr int waypoint_stays = 0;
constexpr int waypoint_done = 1;
constexpr int waypoint_used_up = 2;

constexpr int waypoint_team_seats = 20;
constexpr int32_t waypoint_team_first_delay_ms = 500;
constexpr int waypoint_no_occupant = 255;
constexpr int waypoint_first_shuttle_slot = 17;
constexpr int waypoint_first_vehicle_slot = 33;
constexpr int16_t waypoint_bridge = 3;

constexpr int waypoint_report_ms = 1000;
constexpr int waypoint_end_report_ms = 750;
constexpr int waypoint_report_colour = 15;
constexpr size_t waypoint_call_sign_size = 8;
constexpr size_t waypoint_report_size = 160;

// The last awaiting-orders text; it outlives the call, as the comm log's record of it does.
char waypoint_report_text[waypoint_report_size];

// The drone or vehicle index an action code collects, -1 when it is not one of the block's codes.
template <size_t N>
int waypoint_collect_index(const waypoint_collect_block (&blocks)[N], uint8_t action)
{
    for (const waypoint_collect_block& block : blocks) {
        if (action >= block.code && action < block.code + block.count)
            return block.first + (action - block.code);
    }
    return -1;
}

bool waypoint_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

// The craft comes to rest over the waypoint.
void waypoint_settle(dynamic& object)
{
    object.goal_range = 0.0f;
    vec3d_scale_assign(object.vel, 0.5f);
}

// The first occupant that may go out starts the team's deployment; false when there is none.
bool waypoint_start_team(dynamic& object)
{
    for (int k = 0; k < waypoint_team_seats; ++k) {
        const int id = object.craft_occupant(k);
        if (id == waypoint_no_occupant)
            return false;
        if (object.occupant_may_go_out(id)) {
            object.gun_charge = waypoint_team_first_delay_ms;
            object.ai_state = AI_STATE_DEPLOY_TEAM;
            return true;
        }
    }
    return false;
}

// The command craft is flown from the bridge only while the player stands there.
bool waypoint_player_on_bridge()
{
    const PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(0) : nullptr;
    return person != nullptr && person->getCurrentLocationId() == waypoint_bridge;
}

void waypoint_computer_says(const char* key)
{
    comm_message(0, text_lookup(key), "BEEP01.WAV", waypoint_end_report_ms, waypoint_report_colour, 0);
}

// The player's craft has flown its last waypoint: it stops, or the player takes the controls.
void waypoint_player_set_ended(dynamic& object)
{
    if (object.is_command_craft() && !waypoint_player_on_bridge()) {
        waypoint_computer_says("SYS_NO_WAYPOINTS");
        object.hold();
        return;
    }
    waypoint_computer_says("SYS_NO_WAYPOINTS_AP");
    if (craft_control* const control = craft_control_of(&object))
        control->autopilot = 0;
}

}  // namespace

int dynamic::craft_occupant(int k) const
{
    if (gamer == nullptr)
        return waypoint_no_occupant;
    if (is_shuttle_slot())
        return gamer->shuttleOccupant(slot - waypoint_first_shuttle_slot, k);
    if (in_atv_slots())
        return gamer->vehicleOccupant(slot - waypoint_first_vehicle_slot, k);
    return waypoint_no_occupant;
}

// Space-force marines fight in space and die on a planet surface; everybody else goes out only on
// a surface.
bool dynamic::occupant_may_go_out(int crew_id) const
{
    return is_space_force_marine(crew_id) != waypoint_on_surface(*this);
}

int dynamic::waypoint_action(::waypoint_set* set)
{
    if (set == nullptr)
        return waypoint_done;
    const uint8_t action = set->next_action();
    if (const int drone = waypoint_collect_index(waypoint_drone_blocks, action); drone >= 0) {
        collect_drone(drone);
        return waypoint_done;
    }
    if (const int vehicle = waypoint_collect_index(waypoint_vehicle_blocks, action); vehicle >= 0) {
        collect_vehicle(vehicle);
        return waypoint_done;
    }
    switch (action) {
    case WAYPOINT_WAIT:
        // The wait time runs one minute past the report, so the report comes every second minute.
        if (set->wait_until < game_minute) {
            set->wait_until = game_minute + 1;
            report_awaiting_orders();
        }
        return waypoint_stays;
    case waypoint_deliver_cargo:
        deliver_cargo();
        return waypoint_used_up;
    case waypoint_deliver_team:
        return waypoint_start_team(*this) ? waypoint_stays : waypoint_used_up;
    case waypoint_deliver_drone:
        deliver_drone();
        return waypoint_used_up;
    case waypoint_deliver_vehicle:
        deliver_vehicle();
        return waypoint_used_up;
    case waypoint_halt:
        ai_state = AI_STATE_HALT;
        waypoint_settle(*this);
        return waypoint_stays;
    case waypoint_land:
        waypoint_settle(*this);
        return waypoint_stays;
    default:
        return waypoint_done;
    }
}

int dynamic::waypoint_advance(::waypoint_set* set, int start_index)
{
    if (set == nullptr)
        return 0;
    if (set->advance()) {
        set_target(set->object_at(set->active + 1));
        return set->active == start_index ? 1 : 2;
    }
    if (this == player_craft) {
        waypoint_player_set_ended(*this);
        return 0;
    }
    if (crew_index < 0) {
        return_to_base();
        pilot_chatter(slot, text_lookup("PILOT_RTB1"));
    } else {
        // A second end of the set withdraws the recall request of the first.
        flags ^= DYN_FLAG_RECALL;
        hold();
    }
    return 1;
}

void dynamic::report_awaiting_orders()
{
    if (!in_player_fleet())
        return;
    char call_sign[waypoint_call_sign_size] = "";
    craft_slot_code(slot, call_sign, sizeof call_sign);
    std::snprintf(waypoint_report_text, sizeof waypoint_report_text, "%s %s", call_sign,
                  text_lookup("DYN_TAC_ORDERS?"));
    comm_message(0, waypoint_report_text, nullptr, waypoint_report_ms, waypoint_report_colour, 0);
}
