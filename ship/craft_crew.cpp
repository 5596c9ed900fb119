/*
 * Answers questions about crew, systems and rooms straight from a GAMER_CLASS record, and edits
 * room exits and system lists. Room work goes through craft_room, which turns an id outside the
 * ship into null so that its callers can stop before changing anything. The refusal text and the
 * tick phase are single globals, so all callers share them.
 */
#include "ship/craft_crew.h"

#include <algorithm>
#include <cstdio>

#include "core/text_table.h"
#include "ship/rooms.h"

// The player-record tick's phase (ship/record_tick.cpp), which spreads its work over several calls.
int16_t gamer_tick_phase = 0;

namespace {

// Each refusal overwrites the last one; snprintf cuts a text longer than 95 characters to leave
// room for the terminator.
char craft_refusal_text[96];

}  // namespace

bool craft_index_valid(int n)
{
    return n >= 0 && n < craft_records_per_kind;
}

// Numbers from craft_records_per_kind upward all come back as -1, so callers need a single test
// for none.
int craft_carried_vehicle(const SC_CLASS& shuttle)
{
    return shuttle.vehicle < craft_records_per_kind ? shuttle.vehicle : -1;
}

// The limit itself is still good: health 14 is critical, 15 is not.
bool craft_system_critical(const ship_system& system)
{
    return ship_system_health(system) < craft_critical_below;
}

bool craft_ship_system_critical(const GAMER_CLASS& record, int system)
{
    return craft_system_critical(record.systems[system]);
}

bool craft_launch_control_powered(const GAMER_CLASS& record)
{
    return record.powerFor(craft_launch_control) > 0;
}

bool craft_officer_on_station(const GAMER_CLASS& record, int position)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->isActive() && person->getAssignment() == ASSIGN_ON_STATION;
}

void craft_report_on_station(GAMER_CLASS& record, int speaker, int id)
{
    if (craft_officer_on_station(record, speaker))
        record.queueReport(speaker, id);
}

// The two earlier codes keep a person matched after he has been given another assignment; the
// shuttle and vehicle occupant searches rely on this.
bool craft_holds_code(const PERSON_CLASS& person, int code)
{
    return person.getAssignment() == code || person.prevAssignment() == code || person.prevAssignment2() == code;
}

// The range is tested on the full int before the cast, so a large id cannot wrap round to a valid
// int16_t room number.
LOCATION* craft_room(GAMER_CLASS& record, int id)
{
    return id >= 0 && id < record.rooms.count() ? record.rooms.at(static_cast<int16_t>(id)) : nullptr;
}

// Both rooms are looked up before either is touched, so an exit is not removed on one side only.
void craft_disconnect_rooms(GAMER_CLASS& record, int a, int b)
{
    LOCATION* const first = craft_room(record, a);
    LOCATION* const second = craft_room(record, b);
    if (first == nullptr || second == nullptr)
        return;
    first->removeExit(second);
    second->removeExit(first);
}

void craft_connect_rooms(GAMER_CLASS& record, int a, int b)
{
    // Taken apart first, so a craft parked twice is not joined by two exits.
    craft_disconnect_rooms(record, a, b);
    LOCATION* const first = craft_room(record, a);
    LOCATION* const second = craft_room(record, b);
    if (first == nullptr || second == nullptr)
        return;
    first->addExit(second);
    second->addExit(first);
}

// Removing each system first keeps a repeated call from listing it twice. The room is given the
// addresses of the array's elements, so craft_unlist_systems has to be passed the same array to
// find them again.
void craft_list_systems(GAMER_CLASS& record, int room, ship_system* systems, int count)
{
    LOCATION* const location = craft_room(record, room);
    if (location == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        location->removeSystem(&systems[i]);
        location->addSystem(&systems[i]);
    }
}

void craft_unlist_systems(GAMER_CLASS& record, int room, ship_system* systems, int count)
{
    LOCATION* const location = craft_room(record, room);
    if (location == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        location->removeSystem(&systems[i]);
}

bool craft_any_under_repair(const ship_system* systems, int count)
{
    return std::any_of(systems, systems + count,
                       [](const ship_system& s) { return s.status == system_status_under_repair; });
}

// Only systems under repair are touched; a system in another status keeps it even when no engineer
// is on its job.
void craft_suspend_unmanned_repairs(const GAMER_CLASS& record, ship_system* systems, int count)
{
    for (int i = 0; i < count; ++i) {
        ship_system& system = systems[i];
        if (system.status == system_status_under_repair && record.countEngineersOnJob(system.system_id) == 0)
            system.status = system_status_suspended;
    }
}

int32_t craft_latest_repair_end(GAMER_CLASS& record, const ship_system* systems, int count)
{
    int32_t latest = 0;
    for (int i = 0; i < count; ++i)
        latest = std::max(latest, static_cast<int32_t>(record.repairEndTime(systems[i].system_id)));
    return latest;
}

// Minute 120 becomes 119 in phase 1 or 2 and stays 120 in the other phases; 0 is passed through,
// so it does not turn into -1.
int32_t craft_tick_adjusted(int32_t minute)
{
    // During phases 1 and 2 the clock has already moved on to the coming minute.
    return minute != 0 && (gamer_tick_phase == 1 || gamer_tick_phase == 2) ? minute - 1 : minute;
}

void craft_kill_room(GAMER_CLASS& record, int room)
{
    if (LOCATION* const location = craft_room(record, room))
        location->killAll(-1);
}

const char* craft_refusal(const char* label, int number, const char* key)
{
    std::snprintf(craft_refusal_text, sizeof craft_refusal_text, "%s %d %s", label, number, craft_text(key));
    return craft_refusal_text;
}

const char* craft_text(const char* key)
{
    return text_lookup(key);
}
