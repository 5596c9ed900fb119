/*
 * Applies the launch page's steps and seatings to the game's records. The step and toggle
 * functions only compute a value, which the caller stores; the engineer and pilot functions act on
 * gamer directly. People are named by their number within a group, which becomes a crew slot by
 * adding the group's first slot, and their job at a fighter is an assignment code plus the
 * fighter's number. A pilot meant for a taken pilot seat is handed on to the copilot's seat.
 * Requests that do not fit leave the records as they were.
 */
#include "computers/tactical_launch_rules.h"

#include <cstdio>

#include "computers/tactical_slots.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int fighter_missions = 10;
constexpr int shuttle_orders = 9;
constexpr int vehicle_orders = 4;
constexpr int autoarm_automatic = 11;
constexpr int autoarm_manual = 12;
constexpr int readying_places = 2;
constexpr int16_t readying_work = 30;

// C++ gives the remainder the sign of the left side, so (0 - 1) % 10 is -1 and needs its own
// answer, while (9 + 1) % 10 is 0. The landing value is passed separately because it need not be
// the last one: fighters step down from 0 to 6, and reach 7 to 9 only by stepping up.
int stepped(int value, int step, int count, int below_zero)
{
    const int next = (value + step) % count;
    return next < 0 ? below_zero : next;
}

// Also covers a missing gamer, so a function that passes this test may use gamer and index the
// fighter records. The limit is the size of the record table, not the number of craft on board.
bool fighter_valid(int fighter)
{
    return gamer != nullptr && fighter >= 0 && fighter < craft_records_per_kind;
}

// The first flight engineer who is active with that assignment; -1 when none.
int first_flight_engineer(int16_t assignment)
{
    for (int e = 0; e < tactical_flight_engineer_count; ++e) {
        const PERSON_CLASS* const person = gamer->crewMember(tactical_first_flight_engineer_slot + e);
        if (person != nullptr && person->isActive() && person->assignment == assignment)
            return tactical_first_flight_engineer_slot + e;
    }
    return -1;
}

// Turns a seat's content into a crew slot; the player's marker is slot 0. Callers rule out
// tactical_nobody first, because it would be added like a pilot number.
int seated_slot(int16_t seat)
{
    return seat == tactical_player_seat ? 0 : tactical_first_pilot_slot + seat;
}

bool pilot_available(int pilot)
{
    if (pilot < 0 || pilot >= tactical_pilot_count)
        return false;
    const PERSON_CLASS* const person = gamer->crewMember(tactical_first_pilot_slot + pilot);
    return person != nullptr && person->isAvailable();
}

}  // namespace

int step_fighter_mission(int mission, int step)
{
    return stepped(mission, step, fighter_missions, 6);
}

int step_shuttle_order(int order, int step)
{
    return stepped(order, step, shuttle_orders, 8);
}

int step_vehicle_order(int order, int step)
{
    return stepped(order, step, vehicle_orders, 3);
}

int toggled_autoarm(int value)
{
    return value == autoarm_manual ? autoarm_automatic : autoarm_manual;
}

int count_available_flight_engineers()
{
    if (gamer == nullptr)
        return 0;
    int count = 0;
    for (int e = 0; e < tactical_flight_engineer_count; ++e) {
        const PERSON_CLASS* const person = gamer->crewMember(tactical_first_flight_engineer_slot + e);
        // A slot without a person counts as nobody available; the null test must come before the
        // call.
        count += person != nullptr && person->isAvailable() ? 1 : 0;
    }
    return count;
}

int count_readying_engineers(int fighter)
{
    if (!fighter_valid(fighter))
        return 0;
    int count = 0;
    for (int k = 0; k < readying_places; ++k)
        count += gamer->fcReadyingEngineer(fighter, k) != tactical_nobody ? 1 : 0;
    return count;
}

bool step_readying_engineers(int fighter, int step)
{
    if (!fighter_valid(fighter))
        return false;
    // Any step that is not negative, 0 included, is treated as adding an engineer.
    if (step < 0) {
        const int16_t engineer = gamer->fcReadyingEngineer(fighter, 0);
        if (engineer == tactical_nobody)
            return false;
        // Only the engineer's assignment changes; the fighter's state and remaining work are not
        // touched here.
        gamer->assignPerson(tactical_first_flight_engineer_slot + engineer, ASSIGN_ON_STATION);
        return true;
    }
    if (count_readying_engineers(fighter) >= readying_places || count_available_flight_engineers() < 1)
        return false;
    // Those on station are taken before those off duty. If neither search finds anyone, nothing
    // changes, even though the count above found somebody available.
    int slot = first_flight_engineer(ASSIGN_ON_STATION);
    if (slot < 0)
        slot = first_flight_engineer(ASSIGN_OFF_DUTY);
    if (slot < 0)
        return false;
    gamer->assignPerson(slot, static_cast<int16_t>(ASSIGN_READYING_FC + fighter));
    FC_CLASS& craft = gamer->fighters[fighter];
    // Work is set only when leaving the offline state. A second engineer finds the fighter already
    // readying and must not set the 30 units again, or progress made so far would be lost.
    if (craft.state == CRAFT_OFFLINE) {
        craft.readyWork = readying_work;
        craft.state = CRAFT_READYING;
    }
    return true;
}

void seat_pilot(int fighter, int pilot)
{
    if (!fighter_valid(fighter))
        return;
    const int16_t seated = gamer->fcPilot(fighter);
    if (pilot < 0) {
        if (seated != tactical_nobody)
            gamer->setOffDuty(seated_slot(seated));
        return;
    }
    if (!pilot_available(pilot))
        return;
    // The copilot's seat is tried instead, and seat_copilot checks for itself whether it is free.
    // With both seats taken nothing happens.
    if (seated != tactical_nobody) {
        seat_copilot(fighter, pilot);
        return;
    }
    gamer->assignPerson(tactical_first_pilot_slot + pilot, static_cast<int16_t>(ASSIGN_FC_PILOT + fighter));
}

void seat_copilot(int fighter, int pilot)
{
    if (!fighter_valid(fighter))
        return;
    const int16_t seated = gamer->fcCopilot(fighter);
    if (pilot < 0) {
        if (seated != tactical_nobody)
            gamer->setOffDuty(seated_slot(seated));
        return;
    }
    // A seated copilot is not replaced; he has to be sent away first with a negative pilot.
    if (!pilot_available(pilot) || seated != tactical_nobody)
        return;
    gamer->assignPerson(tactical_first_pilot_slot + pilot, static_cast<int16_t>(ASSIGN_FC_COPILOT + fighter));
}

const char* pilot_assignment_text(int pilot)
{
    // One buffer serves all calls, so a result holds only until the next call and must be used or
    // copied before it.
    static char text[24];
    text[0] = '\0';
    const PERSON_CLASS* const person =
        gamer != nullptr && pilot >= 0 && pilot < tactical_pilot_count ? gamer->crewMember(tactical_first_pilot_slot + pilot) : nullptr;
    if (person == nullptr)
        return text;
    const int code = person->assignment;
    // The fighter is read back out of the code and shown counting from one: ASSIGN_FC_PILOT + 2
    // gives "FC3 PILOT".
    if (code >= ASSIGN_FC_PILOT && code < ASSIGN_FC_PILOT + assign_craft_count)
        std::snprintf(text, sizeof text, "FC%d %s", code - ASSIGN_FC_PILOT + 1, "PILOT");
    else if (code >= ASSIGN_FC_COPILOT && code < ASSIGN_FC_COPILOT + assign_craft_count)
        std::snprintf(text, sizeof text, "FC%d %s", code - ASSIGN_FC_COPILOT + 1, "COPILOT");
    return text;
}
