/*
 * Moves persons between their posts and the seats of a craft, and empties a drone's cargo.
 * load_craft_seats builds a CraftSeats list from the crew's assignments, and board_person and
 * unboard_person then change the assignment and the list together, so the list has to be loaded
 * for the same kind and index first. Both refuse a craft that is deployed or not aboard, except
 * the transporter. The drone functions work directly on the team that stands for the drone in
 * gamer.
 */
#include "computers/tactical_seats.h"

#include "computers/craft_systems.h"
#include "computers/tactical_slots.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int seat_transporter_places = 10;
constexpr int seat_shuttle_places = 20;
constexpr int seat_vehicle_places = 4;
constexpr int seat_first_marine = 77;
constexpr int seat_last_marine = 116;
constexpr int seat_shuttles_carrying = 4;

// Covers the pilot codes and the copilot codes as one span, from the first pilot to the last
// copilot.
bool fighter_seat_code(int code)
{
    return code >= ASSIGN_FC_PILOT && code < ASSIGN_FC_COPILOT + assign_craft_count;
}

int fighter_of_seat(int code)
{
    // The remainder folds both seats onto one fighter: the third pilot code and the third copilot
    // code both give 2. This needs the copilot codes to start a whole multiple of
    // assign_craft_count after the pilot codes.
    return (code - ASSIGN_FC_PILOT) % assign_craft_count;
}

bool seat_code_in_range(int code, int first)
{
    return code >= first && code < first + assign_craft_count;
}

// A fighter's seat can be left while the fighter is operational, an evac pod or away post not at
// all, and a shuttle's post unless the shuttle is destroyed or deployed. Other posts can be left
// freely.
bool post_allows_leaving(int code)
{
    if (fighter_seat_code(code))
        return gamer->fighters[fighter_of_seat(code)].isOperational();
    if (seat_code_in_range(code, ASSIGN_EVAC_POD) || code == ASSIGN_AWAY)
        return false;
    // Both code ranges count shuttles from 0, so the offset from the range's start is the shuttle
    // index.
    for (const int first : {static_cast<int>(ASSIGN_SC), static_cast<int>(ASSIGN_HIJACKED)}) {
        if (seat_code_in_range(code, first)) {
            const int16_t state = gamer->shuttles[code - first].state;
            return state != CRAFT_DESTROYED && state != CRAFT_DEPLOYED;
        }
    }
    return true;
}

bool craft_reachable(int kind, int index)
{
    return kind == 4 || (!craft_deployed(kind, index) && craft_aboard(kind, index));
}

}  // namespace

CraftSeats load_craft_seats(int kind, int index)
{
    CraftSeats seats;
    int count = 0;
    switch (kind) {
    case 2: seats.code = ASSIGN_SC + index; count = seat_shuttle_places; break;
    case 3: seats.code = ASSIGN_OC + index; count = seat_vehicle_places; break;
    case 4: seats.code = ASSIGN_TRANSPORTER; count = seat_transporter_places; break;
    // Another kind has no seats; with an empty list board_person finds no place and returns false.
    default: return seats;
    }
    seats.slots.assign(static_cast<size_t>(count), tactical_nobody);
    int filled = 0;
    // Stops at the number of places, so further persons with the same assignment are not listed.
    for (int slot = 0; slot < crew_slot_count && filled < count; ++slot) {
        const PERSON_CLASS* const person = gamer->crewMember(slot);
        if (person != nullptr && person->assignment == seats.code)
            seats.slots[static_cast<size_t>(filled++)] = slot;
    }
    return seats;
}

bool person_may_board(int slot)
{
    PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person == nullptr || !person->isActive())
        return false;
    if (slot >= seat_first_marine && slot <= seat_last_marine) {
        // Kept because the next call replaces the assignment, and the test at the end must judge
        // the old post.
        const int16_t former = person->assignment;
        person->setAssignment(ASSIGN_PREP_FOR_COMBAT);
        person->setAssignment(former);
    }
    return post_allows_leaving(person->assignment);
}

// All checks come before the first change, so a refusal leaves the crew and the list as they were.
// The first empty seat is used, which may lie between taken ones after someone has left.
bool board_person(CraftSeats& seats, int kind, int index, int slot)
{
    if (!craft_reachable(kind, index))
        return false;
    int empty = -1;
    for (size_t s = 0; s < seats.slots.size() && empty < 0; ++s) {
        if (seats.slots[s] == tactical_nobody)
            empty = static_cast<int>(s);
    }
    if (empty < 0 || !person_may_board(slot) || gamer->personAssignment(slot) == seats.code)
        return false;
    gamer->assignPerson(slot, static_cast<int16_t>(seats.code));
    seats.slots[static_cast<size_t>(empty)] = slot;
    return true;
}

bool unboard_person(CraftSeats& seats, int kind, int index, int slot)
{
    if (!craft_reachable(kind, index))
        return false;
    // A reference, so that clearing the seat below changes the list itself.
    for (int& seat : seats.slots) {
        if (seat == slot) {
            gamer->assignPerson(slot, ASSIGN_ON_STATION);
            seat = tactical_nobody;
            return true;
        }
    }
    return false;
}

int drone_carrier(int drone)
{
    for (int s = 0; s < seat_shuttles_carrying; ++s) {
        if (gamer->shuttles[s].team == drone)
            return s;
    }
    return -1;
}

const char* drone_unload_all(int drone)
{
    TEAM_CLASS& team = gamer->teams[drone];
    bool stayed = false;
    for (int s = 0; s < team_slot_count; ++s) {
        const int item = team.unit_kinds[s];
        if (item == no_item)
            continue;
        while (team.unit_counts[s] > 0) {
            // A nonzero result means the unit was not taken. The count drops only after a success,
            // so no unit is lost: with 5 units and room for 3, 2 stay in the slot and the message
            // key is returned.
            if (gamer->addItems(item, 1) != 0) {
                stayed = true;
                break;
            }
            --team.unit_counts[s];
        }
        // The kind is kept while units remain, since they would otherwise lose their item.
        if (team.unit_counts[s] == 0)
            team.unit_kinds[s] = static_cast<int16_t>(no_item);
    }
    return stayed ? "TRADCOM_MSG7" : nullptr;
}

// Clears kinds and counts together and adds nothing to the ship's cargo.
void drone_jettison_all(int drone)
{
    TEAM_CLASS& team = gamer->teams[drone];
    for (int s = 0; s < team_slot_count; ++s) {
        team.unit_kinds[s] = static_cast<int16_t>(no_item);
        team.unit_counts[s] = 0;
    }
}
