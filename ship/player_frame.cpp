/*
 * Gives the frame loop plain functions over the player record, so that it needs no knowledge of
 * the record's class. Apart from the storing of keys, they test the shared gamer pointer on every
 * call and answer with a fixed default, or do nothing, while no record exists. Nothing is kept
 * between calls except the last report taken.
 */
#include "ship/player_frame.h"

#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/profile_keys.h"
#include "ship/reports.h"

namespace {

constexpr int career_group_pilot = 1;
constexpr int career_group_marine = 2;
constexpr int16_t first_marine_career = 3;

const PERSON_CLASS* commander()
{
    return gamer != nullptr ? gamer->crewMember(0) : nullptr;
}

}  // namespace

void store_player_keys()
{
    gamer_store_profile_keys();
}

int commander_location()
{
    const PERSON_CLASS* const person = commander();
    return person != nullptr ? person->getCurrentLocationId() : -1;
}

// Without the commander's person (a record whose crew is not set up) nothing is lost here.
int commander_health()
{
    const PERSON_CLASS* const person = commander();
    return person != nullptr ? person->getHealth() : 1;
}

int player_career()
{
    // Codes of 0 and below give 0, codes 1 and 2 the pilot group, 3 and above the marine group.
    if (gamer == nullptr || gamer->career <= 0)
        return 0;
    return gamer->career < first_marine_career ? career_group_pilot : career_group_marine;
}

const char* player_name()
{
    return gamer != nullptr ? gamer->name : "";
}

int player_power_balance()
{
    return gamer != nullptr ? gamer->powerBalance() : 0;
}

void player_balance_power()
{
    if (gamer != nullptr)
        gamer->balancePower();
}

int tow_service_state()
{
    return gamer != nullptr ? gamer->towState : 0;
}

int tow_arrival_minute()
{
    return gamer != nullptr ? gamer->towArrivalMinute : 0;
}

void tow_service_clear()
{
    if (gamer == nullptr)
        return;
    gamer->towState = 0;
    gamer->towArrivalMinute = 0;
}

bool take_player_report(PlayerReport& report)
{
    // Owns the texts handed out until the next call.
    static COMLST_ENTRY taken;
    // On false the caller's report is left as it was. On true its pointers lead into the static
    // entry, so a text needed beyond the next call must be copied.
    if (gamer == nullptr || !take_queued_report(*gamer, taken))
        return false;
    report = {taken.speaker, taken.text.c_str(), taken.voice.c_str(), taken.voice2.c_str()};
    return true;
}

void captains_log_entry(const char* title, const char* text)
{
    if (gamer != nullptr)
        gamer->captainsLogEntry(title, text);
}
