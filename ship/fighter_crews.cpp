// Who flies a fighter, who readies it and when it will be ready.
#include "ship/craft_crew.h"
#include "ship/crew_table.h"
#include "ship/rooms.h"

namespace {

// Answers who belongs to a fighter by searching the crew for assignment codes, each a base value
// plus the fighter's index. No crew list is kept with the fighter, so changing a person's
// assignment changes these answers at once. Pilots and engineers are named by their index within
// their own group, not by crew slot, and 255 stands for nobody. The "aboard" variants also require
// the person to be in the fighter's room.
constexpr int16_t fighter_crew_nobody = 255;
constexpr int fighter_crew_readying_max = 2;

// The first pilot index holding the code; 255 when no pilot does.
int16_t fighter_pilot_holding(const GAMER_CLASS& record, int code)
{
    for (int i = 0; i < crew_pilots.size; ++i) {
        const PERSON_CLASS* const pilot = record.crewMember(crew_pilots.first_slot + i);
        if (pilot != nullptr && craft_holds_code(*pilot, code))
            return static_cast<int16_t>(i);
    }
    return fighter_crew_nobody;
}

// Passing 255 in gives 255 back, so callers need not test for an empty seat first.
int16_t fighter_pilot_aboard(const GAMER_CLASS& record, int n, int16_t pilot)
{
    const PERSON_CLASS* const person = record.pilotPerson(pilot);
    return person != nullptr && person->getCurrentLocationId() == room_first_fighter + n ? pilot : fighter_crew_nobody;
}

}  // namespace

// Asks for the first engineer, then the second, and stops at the first gap or at two; further
// engineers with the code add nothing.
int craft_readying_count(const GAMER_CLASS& record, int n)
{
    int count = 0;
    while (count < fighter_crew_readying_max && record.fcReadyingEngineer(n, count) != fighter_crew_nobody)
        ++count;
    return count;
}

int16_t GAMER_CLASS::fcPilot(int n) const
{
    const int code = ASSIGN_FC_PILOT + n;
    const int16_t pilot = fighter_pilot_holding(*this, code);
    if (pilot != fighter_crew_nobody)
        return pilot;
    // The player is asked last, so a pilot holding the same code hides him.
    const PERSON_CLASS* const player = crewMember(0);
    return player != nullptr && craft_holds_code(*player, code) ? craft_pilot_player : fighter_crew_nobody;
}

int16_t GAMER_CLASS::fcCopilot(int n) const
{
    return fighter_pilot_holding(*this, ASSIGN_FC_COPILOT + n);
}

// Turns an index from fcPilot or fcCopilot into a person; null for anything outside the pilots'
// range except the player's own value.
PERSON_CLASS* GAMER_CLASS::pilotPerson(int pilot) const
{
    if (pilot == craft_pilot_player)
        return crewMember(0);
    if (pilot < 0 || pilot >= crew_pilots.size)
        return nullptr;
    return crewMember(crew_pilots.first_slot + pilot);
}

int16_t GAMER_CLASS::fcPilotAboard(int n) const
{
    return fighter_pilot_aboard(*this, n, fcPilot(n));
}

int16_t GAMER_CLASS::fcCopilotAboard(int n) const
{
    return fighter_pilot_aboard(*this, n, fcCopilot(n));
}

// Walks with the list's own cursor, so it must not be called from inside another walk over the
// same occupants.
bool GAMER_CLASS::hostileInFighterRoom(int n)
{
    LOCATION* const cockpit = craft_room(*this, room_first_fighter + n);
    if (cockpit == nullptr)
        return false;
    for (cockpit->occupants.rewind(); !cockpit->occupants.atEnd(); cockpit->occupants.next()) {
        if ((cockpit->occupants.current()->getFlags() & PERSON_HOSTILE) != 0)
            return true;
    }
    return false;
}

int16_t GAMER_CLASS::fcReadyingEngineer(int n, int k) const
{
    const int code = ASSIGN_READYING_FC + n;
    for (int i = 0; i < crew_flight_engineers.size; ++i) {
        const PERSON_CLASS* const engineer = crewMember(crew_flight_engineers.first_slot + i);
        // The short circuit lets k fall only on engineers who hold the code. With engineers 1 and
        // 3 on the fighter and k = 1, engineer 1 lowers k to 0 and engineer 3 is returned.
        if (engineer != nullptr && craft_holds_code(*engineer, code) && k-- == 0)
            return static_cast<int16_t>(i);
    }
    return fighter_crew_nobody;
}

int32_t GAMER_CLASS::fcReadyTime(int n)
{
    if (!craft_index_valid(n))
        return 0;
    const FC_CLASS& fighter = fighters[n];
    if (fighter.state == CRAFT_READYING) {
        const int engineers = craft_readying_count(*this, n);
        // Work is shared out in whole numbers, so 25 between two engineers adds 12 to the clock.
        // Testing for none first avoids a division by zero.
        return engineers == 0 ? 0 : craft_tick_adjusted(fighter.readyWork / engineers + clock);
    }
    if (fighter.state == CRAFT_ENGINEERING)
        return craft_tick_adjusted(craft_latest_repair_end(*this, fighter.systems, fighter_system_count));
    return 0;
}
