/*
 * Decides whether the player holds fleet command and collects the reasons when not.
 * check_fleet_command remembers the previous state, then runs the rank, crew and ship checks,
 * which add their texts to one shared list; command is granted only if that list stays empty. A
 * change of state resets the contact count and sends a message, and failing the rank checks while
 * in command can recall marked objects. Cheats or a nonzero fleet_command_level bypass the checks.
 */
#include <algorithm>
#include <iterator>

#include "core/command_switches.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/craft_crew.h"
#include "ship/fleet_command.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/region_load.h"

namespace {

constexpr int fleet_player_post = 0;
constexpr int fleet_comms_officer = 3;
constexpr int fleet_tactical_officer = 8;
constexpr int16_t fleet_least_rank = 2;
constexpr int16_t fleet_commander_career = 0;
constexpr int8_t fleet_sound_health = 90;
constexpr int fleet_tactical_power = 4;
constexpr int fleet_navigation_power = 6;

// Pairs an index into the record's systems with the text key reported when that system is too
// weak.
struct fleet_system_check {
    int system;
    const char* reason;
};
constexpr fleet_system_check fleet_system_checks[] = {
    {3, "SYS_FLEETC&C_NEED_COMPUTER"},
    {4, "SYS_FLEETC&C_NEED_COMMLINK"},
    {12, "SYS_FLEETC&C_NEED_TACTICAL"},
    {2, "SYS_FLEETC&C_NEED_NAVITRON"},
};

// The reasons found so far this frame.
class fleet_reason_list {
public:
    // Clears the shared array, so merely creating the list wipes the results of the last check,
    // even when cheats then skip the new one.
    fleet_reason_list() { std::fill(std::begin(fleet_command_reasons), std::end(fleet_command_reasons), nullptr); }
    void add(const char* key)
    {
        // Once the array is full, further reasons are dropped. The count then stays at its limit,
        // which still withholds command.
        if (count_ < fleet_command_reason_count)
            fleet_command_reasons[count_++] = text_lookup(key);
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Castes whose ships carry no tactical officer.
bool fleet_caste_without_tactical(uint8_t caste)
{
    switch (caste) {
    case 1: case 3: case 5: case 9: case 11: case 13: case 15:
        return true;
    default:
        return false;
    }
}

// Gives at most one reason per post: an absent or inactive officer counts as missing, and the
// assignment is asked only of an active one.
void fleet_officer_check(const GAMER_CLASS& record, fleet_reason_list& reasons, int position, const char* missing,
    const char* off_station)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    if (person == nullptr || !person->isActive())
        reasons.add(missing);
    else if (person->getAssignment() != ASSIGN_ON_STATION)
        reasons.add(off_station);
}

void fleet_officer_checks(const GAMER_CLASS& record, fleet_reason_list& reasons)
{
    // For the player's own post, a missing person and one off station give the same reason.
    const PERSON_CLASS* const self = record.crewMember(fleet_player_post);
    if (self == nullptr || self->getAssignment() != ASSIGN_ON_STATION)
        reasons.add("SYS_FLEETC&C_AE_OFFSTATION");
    fleet_officer_check(record, reasons, fleet_comms_officer, "SYS_FLEETC&C_NEED_CMO", "SYS_FLEETC&C_CMO_OFFSTATION");
    // The craft's side serves as its caste. Without a craft, or with a side such as 3, no tactical
    // officer is asked for.
    if (player_craft != nullptr && !fleet_caste_without_tactical(player_craft->side))
        fleet_officer_check(record, reasons, fleet_tactical_officer, "SYS_FLEETC&C_NEED_TO", "SYS_FLEETC&C_TO_OFFSTATION");
}

void fleet_ship_checks(const GAMER_CLASS& record, fleet_reason_list& reasons)
{
    for (const fleet_system_check& check : fleet_system_checks) {
        // A health of 90 passes, 89 gives the reason.
        if (ship_system_health(record.systems[check.system]) < fleet_sound_health)
            reasons.add(check.reason);
    }
    if (record.powerFor(fleet_tactical_power) == 0)
        reasons.add("SYS_FLEETC&C_TACT_NEED_POWER");
    if (record.powerFor(fleet_navigation_power) == 0)
        reasons.add("SYS_FLEETC&C_NAV_NEED_POWER");
}

// Everything launched under fleet command heads home once command is lost.
void fleet_recall_marked()
{
    for (region* where = loaded_regions; where != nullptr; where = where->next) {
        for (dynamic* object = where->objects; object != nullptr;) {
            // Read before return_to_base, so the walk does not depend on the object's link after
            // that call.
            dynamic* const next = object->next;
            if ((object->coll_flags & fleet_command_mark) != 0)
                object->return_to_base();
            object = next;
        }
    }
}

bool fleet_in_command_craft()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->is_command_craft != 0;
}

// The rank and court-martial checks; false when the career alone rules fleet command out.
bool fleet_rank_checks(const GAMER_CLASS& record, fleet_reason_list& reasons)
{
    // A command craft lets any career through; in other craft the career must be 0. Past this
    // point a low rank and a court martial can both be listed.
    if (!fleet_in_command_craft() && record.career != fleet_commander_career) {
        reasons.add("SYS_FLEETC&C_NEED_RANK");
        return false;
    }
    if (record.rank < fleet_least_rank)
        reasons.add("SYS_FLEETC&C_NEED_RANK");
    if (record.status == player_status_court_martial)
        reasons.add("SYS_FLEETC&C_CMA");
    return true;
}

}  // namespace

void check_fleet_command()
{
    fleet_reason_list reasons;
    if (cheats_enabled != 0) {
        // Cheats give a state of their own, 2, and no message is sent.
        fleet_command_state = 2;
        return;
    }
    const int32_t previous = fleet_command_state;
    fleet_command_state = 0;
    if (fleet_command_level == 0) {
        if (gamer == nullptr || !fleet_rank_checks(*gamer, reasons))
            return;
        // At this point the list holds only rank and court-martial reasons. A missing officer, a
        // weak system or lack of power therefore ends command without recalling anything, which
        // would change if this moved below the next two checks.
        if (reasons.count() > 0 && previous != 0)
            fleet_recall_marked();
        fleet_officer_checks(*gamer, reasons);
        fleet_ship_checks(*gamer, reasons);
    }
    // With a nonzero fleet_command_level no check has run, so the list is empty and command is
    // granted.
    if (reasons.count() == 0)
        fleet_command_state = 1;
    // Without this return the message would go out on every call. Going from 2 to 1 when cheats
    // are switched off counts as a change and announces command again.
    if (fleet_command_state == previous)
        return;
    contact_count = -1;
    comm_message(0, text_lookup(fleet_command_state != 0 ? "SYS_FLEETC&C_ON" : "SYS_FLEETC&C_OFF"), "BEEP12.WAV", 1000,
        15, 0);
}
