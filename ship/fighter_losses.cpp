// A fighter lost, or its crew ejected and their escape pods picked up or lost.
#include "ship/craft_crew.h"
#include "ship/crew_table.h"
#include "ship/rooms.h"

namespace {

// Ends a fighter's service in one of two ways. A lost fighter is destroyed together with whoever
// is in its room; an evacuated one first turns its crew's assignments into escape pod codes, and a
// later call finds them by that code to bring them back or let them die. Either pod outcome leaves
// the fighter destroyed.
constexpr int losses_fighter_report = 207;
constexpr int losses_evacuated_report = 204;
constexpr int losses_pods_report = 205;

void losses_eject(GAMER_CLASS& record, int16_t pilot, int n)
{
    if (pilot == 255)
        return;
    if (PERSON_CLASS* const person = record.pilotPerson(pilot))
        person->setAssignment(static_cast<int16_t>(ASSIGN_EVAC_POD + n));
}

// The active pilots and the player in fighter n's escape pods, handed one by one to the action.
template <class Action>
void losses_for_pod_crew(GAMER_CLASS& record, int n, Action action)
{
    // The code carries the fighter's index, so pods of other fighters are left alone. The action's
    // flag tells the player from a pilot.
    const int code = ASSIGN_EVAC_POD + n;
    if (PERSON_CLASS* const player = record.crewMember(0); player != nullptr && player->getAssignment() == code)
        action(*player, true);
    for (int i = 0; i < crew_pilots.size; ++i) {
        PERSON_CLASS* const pilot = record.crewMember(crew_pilots.first_slot + i);
        if (pilot != nullptr && pilot->isActive() && pilot->getAssignment() == code)
            action(*pilot, false);
    }
}

}  // namespace

void GAMER_CLASS::fighterLost(int n)
{
    if (!craft_index_valid(n))
        return;
    FC_CLASS& fighter = fighters[n];
    // In this mode only the state changes: no report, no deaths, and the bay entry stays.
    if (gameMode == game_mode_instant_action) {
        fighter.state = CRAFT_DESTROYED;
        return;
    }
    // Must be tested before the state is overwritten below; a stolen fighter's end goes
    // unreported.
    if (fighter.state != CRAFT_STOLEN)
        craft_report_on_station(*this, craft_tactical_officer, losses_fighter_report);
    fighter.state = CRAFT_DESTROYED;
    craft_kill_room(*this, room_first_fighter + n);
    // A fighter can be lost while still in its bay; without this the bay would stay taken and its
    // engineers bound to a wreck.
    craft_fighter_leave_bay(*this, n);
}

void GAMER_CLASS::fighterEvacuated(int n)
{
    if (!craft_index_valid(n))
        return;
    fighters[n].state = CRAFT_EVACUATED;
    // Both looked up before either seat changes hands.
    const int16_t pilot = fcPilotAboard(n);
    const int16_t copilot = fcCopilotAboard(n);
    losses_eject(*this, pilot, n);
    losses_eject(*this, copilot, n);
    craft_report_on_station(*this, craft_tactical_officer, losses_evacuated_report);
}

void GAMER_CLASS::evacPodsRecovered(int n)
{
    if (!craft_index_valid(n))
        return;
    // The player returns to his station while pilots go off duty. The new assignment also takes
    // them out of the pods, so a second call would not find them.
    losses_for_pod_crew(*this, n, [this](PERSON_CLASS& person, bool player) {
        movePerson(&person, room_flight_deck);
        person.setAssignment(player ? ASSIGN_ON_STATION : ASSIGN_OFF_DUTY);
    });
    fighters[n].state = CRAFT_DESTROYED;
    craft_report_on_station(*this, craft_tactical_officer, losses_pods_report);
}

// Unlike a recovery, this sends no report to the tactical officer.
void GAMER_CLASS::evacPodsLost(int n)
{
    if (!craft_index_valid(n))
        return;
    losses_for_pod_crew(*this, n, [](PERSON_CLASS& person, bool) { person.die(); });
    fighters[n].state = CRAFT_DESTROYED;
}
