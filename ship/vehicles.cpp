// Ground vehicles: aboard in the shuttle launch bay or carried by a shuttle, set down and
// picked up again, boarded from their shuttle, lost, repaired and armed.
#include "ship/craft_crew.h"
#include "ship/item_loads.h"
#include "ship/reports.h"
#include "ship/rooms.h"

namespace {

// Both place counts are used less one, as the index of the last place when a boarding checks for
// room.
constexpr int vehicle_crew_places = 4;
constexpr int vehicle_shuttle_places = 20;
constexpr int vehicle_carried_item = 98;
constexpr int vehicle_combat_officer = 5;
constexpr int vehicle_ready_report = 294;
constexpr int16_t vehicle_hardpoint_item = 283;

// The vehicle shuttle a carries; -1 for none or a bad shuttle.
int vehicle_carried_by(const GAMER_CLASS& record, int a)
{
    return craft_index_valid(a) ? craft_carried_vehicle(record.shuttles[a]) : -1;
}

bool vehicle_stands_in(const PERSON_CLASS* person, int room)
{
    return person != nullptr && person->getCurrentLocationId() == room;
}

// Every one of the person's assignment codes that is `from` becomes `to`.
void vehicle_swap_code(PERSON_CLASS& person, int from, int to)
{
    // The two earlier codes are changed as well; otherwise an older assignment would still name a
    // seat in the craft he has left.
    for (int16_t* code : {&person.assignment, &person.previousAssignment, &person.olderAssignment}) {
        if (*code == from)
            *code = static_cast<int16_t>(to);
    }
}

// The person moves from one craft room to the other and trades his seat code; false when the
// room refuses him.
bool vehicle_transfer(GAMER_CLASS& record, PERSON_CLASS& person, int room, int from_code, int to_code)
{
    // The move comes first, so a refused person keeps his codes and they still match the room he
    // is in.
    if (!record.movePerson(&person, room))
        return false;
    vehicle_swap_code(person, from_code, to_code);
    return true;
}

// True when the shuttle holding the vehicle is deployed or destroyed. The vehicle's own state does
// not show this, since loadVehicle sets it ready.
bool vehicle_carrier_away(const GAMER_CLASS& record, int v)
{
    for (int a = 0; a < craft_records_per_kind; ++a) {
        const int16_t state = record.shuttles[a].state;
        if (record.shuttles[a].vehicle == v && (state == CRAFT_DEPLOYED || state == CRAFT_DESTROYED))
            return true;
    }
    return false;
}

}  // namespace

// Brings the vehicle back to the launch bay, lists its systems there and joins its room to the
// bay. The charge is set to the health of the ship's auxiliary charger.
void GAMER_CLASS::recoverVehicle(int v)
{
    if (!craft_index_valid(v))
        return;
    OC_CLASS& vehicle = vehicles[v];
    craft_list_systems(*this, room_shuttle_launch_bay, vehicle.systems, vehicle_system_count);
    craft_connect_rooms(*this, room_shuttle_launch_bay, room_first_vehicle + v);
    vehicle.state = CRAFT_READY;
    vehicle.charge = ship_system_health(systems[craft_aux_charger]);
}

// Makes the same listing and room link as recoverVehicle but leaves state and charge alone, and
// does nothing while the launch bay is critical.
void GAMER_CLASS::parkVehicle(int v)
{
    if (!craft_index_valid(v) || craft_ship_system_critical(*this, craft_shuttle_launch_bay))
        return;
    craft_list_systems(*this, room_shuttle_launch_bay, vehicles[v].systems, vehicle_system_count);
    craft_connect_rooms(*this, room_shuttle_launch_bay, room_first_vehicle + v);
}

void GAMER_CLASS::vehicleLost(int v)
{
    if (!craft_index_valid(v))
        return;
    craft_kill_room(*this, room_first_vehicle + v);
    vehicles[v].state = CRAFT_DESTROYED;
    // Clears the index from any shuttle carrying the vehicle, so it cannot be deployed or boarded
    // again. The link to the launch bay is cut only if that shuttle is not deployed.
    for (SC_CLASS& shuttle : shuttles) {
        if (shuttle.vehicle != v)
            continue;
        shuttle.vehicle = carried_none;
        if (shuttle.state != CRAFT_DEPLOYED)
            craft_disconnect_rooms(*this, room_shuttle_launch_bay, room_first_vehicle + v);
    }
}

void GAMER_CLASS::deployVehicle(int a, int place)
{
    // Read before the shuttle's field is cleared; a bad shuttle or one without a vehicle gives -1
    // and nothing happens.
    const int v = vehicle_carried_by(*this, a);
    if (v < 0)
        return;
    vehicles[v].state = CRAFT_DEPLOYED;
    vehicles[v].deployTarget = static_cast<int16_t>(place);
    shuttles[a].vehicle = carried_none;
}

int GAMER_CLASS::loadVehicle(int v, int shuttle)
{
    // Here 1 means refused and 0 loaded, the reverse of boardVehicle and boardShuttle, which
    // return 1 on success.
    if (!craft_index_valid(v) || !craft_index_valid(shuttle) || vehicles[v].state != CRAFT_DEPLOYED ||
        shuttles[shuttle].vehicle != carried_none || shuttleFreeLoad(shuttle) < item_unit_load(vehicle_carried_item))
        return 1;
    shuttles[shuttle].vehicle = static_cast<uint8_t>(v);
    report_once_on_station(*this, vehicle_combat_officer, vehicle_ready_report);
    vehicles[v].state = CRAFT_READY;
    return 0;
}

int GAMER_CLASS::boardVehicle(int slot, int shuttle)
{
    const int v = vehicle_carried_by(*this, shuttle);
    PERSON_CLASS* const person = crewMember(slot);
    // The tests must stay in this order: v is checked before it serves as an index, and
    // vehicle_stands_in rejects a null person before he is dereferenced. The value 255 at the last
    // place means there is still room.
    if (v < 0 || !vehicle_stands_in(person, room_first_shuttle + shuttle) ||
        vehicleOccupant(v, vehicle_crew_places - 1) != 255)
        return 0;
    // The seat codes carry the craft number: moving from shuttle 2 into vehicle 1 turns ASSIGN_SC
    // + 2 into ASSIGN_OC + 1.
    return vehicle_transfer(*this, *person, room_first_vehicle + v, ASSIGN_SC + shuttle, ASSIGN_OC + v) ? 1 : 0;
}

// The way back from boardVehicle, with rooms and seat codes exchanged. The shuttle must still
// carry the vehicle, so nobody can change over once it is set down.
int GAMER_CLASS::boardShuttle(int slot, int shuttle)
{
    const int v = vehicle_carried_by(*this, shuttle);
    PERSON_CLASS* const person = crewMember(slot);
    if (v < 0 || !vehicle_stands_in(person, room_first_vehicle + v) ||
        shuttleOccupant(shuttle, vehicle_shuttle_places - 1) != 255)
        return 0;
    return vehicle_transfer(*this, *person, room_first_shuttle + shuttle, ASSIGN_OC + v, ASSIGN_SC + shuttle) ? 1 : 0;
}

void GAMER_CLASS::vehicleStep(int v)
{
    if (!craft_index_valid(v))
        return;
    OC_CLASS& vehicle = vehicles[v];
    if (vehicle.state == CRAFT_ENGINEERING) {
        // Done before the test for repairs still running, so that the test sees the state after
        // unmanned repairs are suspended.
        craft_suspend_unmanned_repairs(*this, vehicle.systems, vehicle_system_count);
        if (!craft_any_under_repair(vehicle.systems, vehicle_system_count)) {
            vehicle.state = CRAFT_READY;
            report_once_on_station(*this, vehicle_combat_officer, vehicle_ready_report);
        }
    }
    // Arming does not depend on the repair above; vehicleLoadoutFill makes its own checks on where
    // the vehicle is.
    if (craft_officer_on_station(*this, craft_tactical_officer))
        vehicleLoadoutFill(v);
}

void GAMER_CLASS::vehicleLoadoutFill(int v)
{
    // Hardpoints are filled from the record's own stores, so a vehicle that is set down, or whose
    // carrier is away or destroyed, gets nothing.
    if (!craft_index_valid(v) || vehicles[v].state == CRAFT_DEPLOYED || vehicle_carrier_away(*this, v))
        return;
    for (int16_t& hardpoint : vehicles[v].loadout) {
        // Asked again for each hardpoint because each fill takes one from the stores: with two in
        // stock and three empty hardpoints, the third stays empty.
        if (itemCount(vehicle_hardpoint_item) <= 0)
            return;
        if (hardpoint != no_item)
            continue;
        // Going through addItems also gives the item's room back to its bay.
        addItems(vehicle_hardpoint_item, -1);
        hardpoint = vehicle_hardpoint_item;
    }
}

int32_t GAMER_CLASS::vehicleRepairTime(int v)
{
    if (!craft_index_valid(v) || vehicles[v].state != CRAFT_ENGINEERING)
        return 0;
    // The latest end among the systems counts, since the vehicle leaves engineering only when none
    // of them is under repair.
    return craft_tick_adjusted(craft_latest_repair_end(*this, vehicles[v].systems, vehicle_system_count));
}
