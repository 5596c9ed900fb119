// Shuttles: launch from and return to the shuttle launch bay, parking, losses and their
// per-minute repair step.
#include <algorithm>

#include "ship/craft_crew.h"
#include "ship/crew_table.h"
#include "ship/reports.h"
#include "ship/rooms.h"

namespace {

// Size of the slot array that launchShuttle passes to shuttle_crew, and so the limit of the scan
// of a shuttle's occupant list.
constexpr int shuttle_cabin_places = 20;
constexpr int shuttle_launch_report = 211;
constexpr int shuttle_recovery_report = 213;
constexpr int shuttle_loss_report = 214;
constexpr int shuttle_combat_officer = 5;
constexpr int shuttle_ready_report = 290;

// Takes the zero-based shuttle index; the refusal texts add 1 to the same index, so index 2 is
// room_first_shuttle + 2 here and shuttle 3 on the display.
int shuttle_cabin(int a)
{
    return room_first_shuttle + a;
}

// The shuttle and the vehicle it carries leave the launch bay's rooms and systems.
void shuttle_undock(GAMER_CLASS& record, int a)
{
    SC_CLASS& shuttle = record.shuttles[a];
    craft_unlist_systems(record, room_shuttle_launch_bay, shuttle.systems, shuttle_system_count);
    // A carried vehicle has systems and a room of its own in the bay, so both must go with the
    // shuttle; a negative index means that none is carried.
    if (const int v = craft_carried_vehicle(shuttle); v >= 0) {
        craft_unlist_systems(record, room_shuttle_launch_bay, record.vehicles[v].systems, vehicle_system_count);
        craft_disconnect_rooms(record, room_shuttle_launch_bay, room_first_vehicle + v);
    }
    craft_disconnect_rooms(record, room_shuttle_launch_bay, shuttle_cabin(a));
}

// Used by launchShuttle for a shuttle that is not CRAFT_READY.
const char* shuttle_state_refusal(int a, int16_t state)
{
    switch (state) {
    case CRAFT_DESTROYED:
        return craft_refusal("SHUTTLE", a + 1, "PAPI_DESTROYED");
    case CRAFT_DEPLOYED:
        return craft_refusal("SHUTTLE", a + 1, "PAPI_DEPLOYED");
    case CRAFT_STOLEN:
        return craft_refusal("SHUTTLE", a + 1, "PAPI_STOLEN");
    default:
        // Every other state is a refusal too: a null here would read as a take-off.
        return craft_refusal("SHUTTLE", a + 1, "PAPI_SCUNAVAILABLE");
    }
}

// The listed occupants (at most a cabin's worth) into slots; how many of them stand in the cabin.
int shuttle_crew(GAMER_CLASS& record, int a, int (&slots)[shuttle_cabin_places], int& listed)
{
    int seated = 0;
    for (listed = 0; listed < shuttle_cabin_places; ++listed) {
        const int slot = record.shuttleOccupant(a, listed);
        // 255 ends the occupant list, so nothing behind it is read and listed stays at the number
        // of entries copied.
        if (slot == 255)
            break;
        slots[listed] = slot;
        // Being listed is not enough to count as seated. Those who are elsewhere stay in slots all
        // the same, because shuttle_take_off needs them to cancel their assignment.
        if (record.crewMember(slot)->getCurrentLocationId() == shuttle_cabin(a))
            ++seated;
    }
    return seated;
}

// Expects the slots and the count that shuttle_crew filled in. With three listed and two in the
// cabin, the two fly and the third loses the assignment to this shuttle.
void shuttle_take_off(GAMER_CLASS& record, int a, const int (&slots)[shuttle_cabin_places], int listed)
{
    const auto code = static_cast<int16_t>(ASSIGN_SC + a);
    for (int i = 0; i < listed; ++i) {
        PERSON_CLASS* const person = record.crewMember(slots[i]);
        if (person->getCurrentLocationId() != shuttle_cabin(a))
            person->cancelAssignment(code);
    }
    record.shuttles[a].state = CRAFT_DEPLOYED;
    // The cabin can also hold people who were only searching it. They leave with the shuttle, so
    // they get its assignment code in place of the search.
    if (LOCATION* const cabin = craft_room(record, shuttle_cabin(a))) {
        for (cabin->occupants.rewind(); !cabin->occupants.atEnd(); cabin->occupants.next()) {
            if (cabin->occupants.current()->getAssignment() == ASSIGN_SEARCHING)
                cabin->occupants.current()->setAssignment(code);
        }
    }
    shuttle_undock(record, a);
    craft_report_on_station(record, craft_tactical_officer, shuttle_launch_report);
}

// Crew slot 0 is the player, who counts as aboard in the cabin or in the room of the vehicle the
// shuttle carries.
bool shuttle_player_aboard(const GAMER_CLASS& record, int a)
{
    const PERSON_CLASS* const player = record.crewMember(0);
    if (player == nullptr)
        return false;
    const int room = player->getCurrentLocationId();
    const int v = craft_carried_vehicle(record.shuttles[a]);
    return room == shuttle_cabin(a) || (v >= 0 && room == room_first_vehicle + v);
}

}  // namespace

// Returns null on success and the refusal text otherwise. The index is tested first because the
// state test already reads shuttles[a]; nothing in the record is changed until shuttle_take_off
// runs.
const char* GAMER_CLASS::launchShuttle(int a)
{
    if (!craft_index_valid(a))
        return craft_refusal("SHUTTLE", a + 1, "PAPI_SCUNAVAILABLE");
    if (shuttles[a].state != CRAFT_READY)
        return shuttle_state_refusal(a, shuttles[a].state);
    if (!craft_launch_control_powered(*this))
        return craft_text("PAPI_LCNEEDPOWER");
    if (craft_ship_system_critical(*this, craft_shuttle_launch_bay))
        return craft_text("PAPI_SCLBAYDESTROYED");
    int slots[shuttle_cabin_places];
    int listed = 0;
    // One listed occupant standing in the cabin is enough to launch. The return value counts
    // those, while listed counts the whole list and is what the take-off walks through.
    if (shuttle_crew(*this, a, slots, listed) == 0)
        return craft_refusal("SHUTTLE", a + 1, "PAPI_SCNOCREW");
    shuttle_take_off(*this, a, slots, listed);
    return nullptr;
}

// The reverse of shuttle_undock: it puts the shuttle's systems and cabin back into the launch bay,
// then makes the shuttle ready. Returns null on success, and a refusal leaves the shuttle as it
// was.
const char* GAMER_CLASS::recoverShuttle(int a)
{
    if (!craft_launch_control_powered(*this))
        return craft_text("PAPI_LCNEEDPOWER");
    if (craft_ship_system_critical(*this, craft_shuttle_launch_bay))
        return craft_text("PAPI_SCLBAYDESTROYED");
    if (!craft_index_valid(a))
        return craft_refusal("SHUTTLE", a + 1, "PAPI_SCUNAVAILABLE");
    SC_CLASS& shuttle = shuttles[a];
    craft_list_systems(*this, room_shuttle_launch_bay, shuttle.systems, shuttle_system_count);
    if (const int v = craft_carried_vehicle(shuttle); v >= 0) {
        // A vehicle destroyed while away is dropped from the shuttle here, so later launches and
        // losses no longer handle it as cargo. Any other carried vehicle is recovered along with
        // the shuttle.
        if (vehicles[v].state == CRAFT_DESTROYED)
            shuttle.vehicle = carried_none;
        else
            recoverVehicle(v);
    }
    craft_connect_rooms(*this, room_shuttle_launch_bay, shuttle_cabin(a));
    // The charger's health is a floor for the charge, not a replacement: with health 75, a charge
    // of 40 becomes 75 and a charge of 90 stays 90.
    shuttle.charge = std::max<int16_t>(shuttle.charge, ship_system_health(systems[craft_aux_charger]));
    shuttle.state = CRAFT_READY;
    craft_report_on_station(*this, craft_tactical_officer, shuttle_recovery_report);
    if (shuttle_player_aboard(*this, a))
        assignPerson(0, ASSIGN_ON_STATION);
    return nullptr;
}

// Lists the systems and connects the cabin as recoverShuttle does, but leaves state, charge and
// carried vehicle alone and files no report.
void GAMER_CLASS::parkShuttle(int a)
{
    if (!craft_index_valid(a) || craft_ship_system_critical(*this, craft_shuttle_launch_bay))
        return;
    craft_list_systems(*this, room_shuttle_launch_bay, shuttles[a].systems, shuttle_system_count);
    craft_connect_rooms(*this, room_shuttle_launch_bay, shuttle_cabin(a));
}

void GAMER_CLASS::shuttleLost(int a)
{
    if (!craft_index_valid(a))
        return;
    SC_CLASS& shuttle = shuttles[a];
    craft_kill_room(*this, shuttle_cabin(a));
    // Only a team number below gamer_team_count has a row in teams; the test keeps other values
    // from being used as an index.
    if (shuttle.team < gamer_team_count)
        teams[shuttle.team].state = CRAFT_DESTROYED;
    shuttle.team = carried_none;
    // A ready shuttle is still joined to the launch bay, so its systems and rooms have to be taken
    // out of it.
    if (shuttle.state == CRAFT_READY)
        shuttle_undock(*this, a);
    if (const int v = craft_carried_vehicle(shuttle); v >= 0)
        vehicleLost(v);
    if (shuttle.state != CRAFT_STOLEN)
        craft_report_on_station(*this, craft_tactical_officer, shuttle_loss_report);
    // Set last because the tests above need the state from before the loss: set earlier, it would
    // skip the undocking of a ready shuttle and file a loss report for a stolen one.
    shuttle.state = CRAFT_DESTROYED;
}

// Moves a shuttle from CRAFT_ENGINEERING to CRAFT_READY once none of its systems is under repair;
// in other states it does nothing.
void GAMER_CLASS::shuttleStep(int a)
{
    if (!craft_index_valid(a) || shuttles[a].state != CRAFT_ENGINEERING)
        return;
    SC_CLASS& shuttle = shuttles[a];
    // Runs before the test below, so that the test sees the system statuses as this call leaves
    // them.
    craft_suspend_unmanned_repairs(*this, shuttle.systems, shuttle_system_count);
    if (craft_any_under_repair(shuttle.systems, shuttle_system_count))
        return;
    shuttle.state = CRAFT_READY;
    report_once_on_station(*this, shuttle_combat_officer, shuttle_ready_report);
}

// 0 stands both for an invalid index and for a shuttle that is not in engineering.
int32_t GAMER_CLASS::shuttleRepairTime(int a)
{
    if (!craft_index_valid(a) || shuttles[a].state != CRAFT_ENGINEERING)
        return 0;
    return craft_tick_adjusted(craft_latest_repair_end(*this, shuttles[a].systems, shuttle_system_count));
}
