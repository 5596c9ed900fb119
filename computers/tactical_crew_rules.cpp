/*
 * Decides which assignment codes a crew member may hold and builds the menu of them. Slots map to
 * categories through one table of boundaries, and many of the permissions are ranges of the same
 * slots. next_assignment walks a ring of codes, testing each against the person's slot, the state
 * of the craft and whether an evacuation is on, until one is allowed. assignment_menu_entries
 * repeats that walk until a code comes round again, changing the person's assignment as it goes,
 * so its caller must set the final one.
 */
#include "computers/tactical_crew_rules.h"

#include <algorithm>

#include "computers/page_frame.h"
#include "computers/tactical_slots.h"
#include "core/asset_manager.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

// Nine boundaries for eight categories: category c holds the slots from entry c - 1 up to, but not
// including, entry c. The final 197 only closes category 8.
constexpr int category_first_slots[] = {0, 9, 17, 37, 57, 77, 117, 157, 197};
constexpr int first_step_code = 743;
constexpr int last_step_code = 899;
constexpr int transporter_system = 6;
constexpr int transporter_places = 10;
constexpr int shuttle_places = 20;
constexpr int vehicle_places = 4;
constexpr int last_pilot_slot = 16;
constexpr int last_flight_engineer_slot = 56;
constexpr int first_marine_slot = 77;
constexpr int last_marine_slot = 116;
constexpr int first_guest_slot = 117;
constexpr int last_prisoner_slot = 196;

struct CraftCounts {
    int fighters;
    int shuttles;
    int vehicles;
};

// Caps each count at the number of records kept per kind, so an index from craft_of stays within
// the craft arrays. Without an asset class the counts are 0 and no craft code matches.
CraftCounts craft_counts()
{
    const AssetClass* const asset = gamer->getAssetClass();
    if (asset == nullptr)
        return {0, 0, 0};
    return {std::min(asset->fighterClassCount(), craft_records_per_kind),
        std::min(asset->shuttleClassCount(), craft_records_per_kind),
        std::min(asset->vehicleClassCount(), craft_records_per_kind)};
}

// The craft index n of a code within [first, first + count), else -1.
int craft_of(int code, int first, int count)
{
    // With first 800 and a count of 4, code 802 gives craft 2 and 804 gives -1.
    return code >= first && code < first + count ? code - first : -1;
}

bool in_room(const PERSON_CLASS& person, int room)
{
    return person.getCurrentLocationId() == room;
}

// The shuttle that carries vehicle v and is not operational.
bool carried_by_broken_shuttle(int v, int shuttles)
{
    for (int s = 0; s < shuttles; ++s) {
        if (gamer->shuttles[s].vehicle == v && !gamer->shuttles[s].isOperational())
            return true;
    }
    return false;
}

// Tells whether the person must keep his present code. For craft seats it isn't enough to hold the
// assignment: he must also be in that craft's room, so someone assigned but not yet aboard can
// still be moved.
bool seat_locked(const PERSON_CLASS& person, int code, const CraftCounts& counts)
{
    if (code == ASSIGN_AWAY || code == ASSIGN_ESCAPED || code == ASSIGN_EXTRACT)
        return true;
    if (craft_of(code, ASSIGN_EVAC_POD, counts.fighters) >= 0 || craft_of(code, ASSIGN_HIJACKED, counts.shuttles) >= 0)
        return true;
    // A fighter seat holds its occupant while the fighter is not operational.
    for (const int first : {ASSIGN_FC_PILOT, ASSIGN_FC_COPILOT}) {
        const int n = craft_of(code, first, counts.fighters);
        if (n >= 0)
            return !gamer->fighters[n].isOperational() && in_room(person, room_first_fighter + n);
    }
    // A shuttle holds those aboard only while it is deployed.
    if (const int n = craft_of(code, ASSIGN_SC, counts.shuttles); n >= 0)
        return gamer->shuttles[n].state == CRAFT_DEPLOYED && in_room(person, room_first_shuttle + n);
    if (const int n = craft_of(code, ASSIGN_OC, counts.vehicles); n >= 0) {
        // A vehicle can also be shut in by the shuttle carrying it, even when it is not deployed
        // itself.
        const bool stuck = gamer->vehicles[n].state == CRAFT_DEPLOYED || carried_by_broken_shuttle(n, counts.shuttles);
        return stuck && in_room(person, room_first_vehicle + n);
    }
    return false;
}

// Moves one place along the ring of codes without asking whether the result is allowed. Going
// forward, anything below 743 leads to 743, 899 leads to off duty, and off duty leads back to 743.
int stepped_code(int code, int step)
{
    if (step > 0) {
        if (code < first_step_code || code == ASSIGN_OFF_DUTY)
            return first_step_code;
        return code >= last_step_code ? ASSIGN_OFF_DUTY : code + 1;
    }
    if (code <= first_step_code - 1)
        return ASSIGN_OFF_DUTY;
    return code == ASSIGN_OFF_DUTY ? last_step_code : code - 1;
}

bool is_pilot(int slot)
{
    return slot >= tactical_first_pilot_slot && slot <= last_pilot_slot;
}

// Slot 0 may take a pilot's seat as well as the pilots; the copilot's seat below is for pilots
// only.
bool pilot_seat_free(int slot, int n)
{
    return gamer->fighters[n].isOperational() && gamer->fcPilot(n) == tactical_nobody && (is_pilot(slot) || slot == 0);
}

bool copilot_seat_free(int slot, int n)
{
    return gamer->fighters[n].isOperational() && gamer->fcCopilot(n) == tactical_nobody && is_pilot(slot);
}

// Counts occupants up to the first free place, so anyone placed after a gap would not be counted.
int transporter_count()
{
    int count = 0;
    while (count < transporter_places && gamer->transporterOccupant(count) != tactical_nobody)
        ++count;
    return count;
}

bool transporter_open()
{
    return !ship_system_is_critical(transporter_system) && transporter_count() < transporter_places;
}

bool shuttle_open(int n)
{
    const int16_t state = gamer->shuttles[n].state;
    // Only the last place, index 19, is looked at: the shuttle counts as full once that is taken.
    // This fits places filled in order from 0; vehicle_open does the same with index 3.
    return state != CRAFT_DESTROYED && state != CRAFT_DEPLOYED && gamer->shuttleOccupant(n, shuttle_places - 1) == tactical_nobody;
}

bool vehicle_open(int n, int shuttles)
{
    const int16_t state = gamer->vehicles[n].state;
    return state != CRAFT_DESTROYED && state != CRAFT_DEPLOYED &&
           gamer->vehicleOccupant(n, vehicle_places - 1) == tactical_nobody && !carried_by_broken_shuttle(n, shuttles);
}

// The places a person may be sent to: the transporter, the shuttles and the vehicles.
bool boarding_allowed(int code, const CraftCounts& counts)
{
    if (code == ASSIGN_TRANSPORTER)
        return transporter_open();
    if (const int n = craft_of(code, ASSIGN_SC, counts.shuttles); n >= 0)
        return shuttle_open(n);
    if (const int n = craft_of(code, ASSIGN_OC, counts.vehicles); n >= 0)
        return vehicle_open(n, counts.shuttles);
    return false;
}

// In an evacuation any slot may board the transporter, a shuttle or a vehicle, while duties on the
// ship, such as the station or the medibay, are not offered. Detention and off duty remain open.
bool allowed_in_evacuation(int slot, int code, const CraftCounts& counts)
{
    if (code == ASSIGN_DETENTION || code == ASSIGN_OFF_DUTY)
        return true;
    if (const int n = craft_of(code, ASSIGN_FC_PILOT, counts.fighters); n >= 0)
        return pilot_seat_free(slot, n);
    if (const int n = craft_of(code, ASSIGN_FC_COPILOT, counts.fighters); n >= 0)
        return copilot_seat_free(slot, n);
    return boarding_allowed(code, counts);
}

bool allowed_normally(int slot, const PERSON_CLASS& person, int code, const CraftCounts& counts)
{
    if (code == ASSIGN_ON_STATION || code == ASSIGN_MEDIBAY || code == ASSIGN_DETENTION || code == ASSIGN_OFF_DUTY)
        return true;
    if (const int n = craft_of(code, ASSIGN_FC_PILOT, counts.fighters); n >= 0)
        return pilot_seat_free(slot, n);
    if (const int n = craft_of(code, ASSIGN_FC_COPILOT, counts.fighters); n >= 0) {
        const int16_t state = gamer->fighters[n].state;
        return copilot_seat_free(slot, n) && state != CRAFT_DESTROYED && state != CRAFT_DEPLOYED;
    }
    if (const int n = craft_of(code, ASSIGN_READYING_FC, counts.fighters); n >= 0) {
        // Looks at engineer place 1, so the job is closed once that place is taken, and open only
        // to the flight engineers' slots.
        return slot >= tactical_first_flight_engineer_slot && slot <= last_flight_engineer_slot &&
               gamer->fighters[n].isOperational() && gamer->fcReadyingEngineer(n, 1) == tactical_nobody;
    }
    const bool marine = slot >= first_marine_slot && slot <= last_marine_slot;
    if (code == ASSIGN_SEARCHING)
        return marine;
    if (code == ASSIGN_PREP_FOR_COMBAT)
        return marine && (person.flags & PERSON_READY) == 0;
    // Outside an evacuation only guests and prisoners, slots 117 to 196, can be sent aboard by
    // this path; for anyone else a code that gets this far is refused.
    return slot >= first_guest_slot && slot <= last_prisoner_slot && boarding_allowed(code, counts);
}

}  // namespace

// Slot 80 lies in 77 to 116, so it is category 6, and crew_index_in_category gives 3 for it.
int crew_category_of(int slot)
{
    for (int c = 0; c < 8; ++c) {
        if (slot >= category_first_slots[c] && slot < category_first_slots[c + 1])
            return c + 1;
    }
    return 0;
}

int crew_index_in_category(int slot)
{
    const int category = crew_category_of(slot);
    return category > 0 ? slot - category_first_slots[category - 1] : -1;
}

int crew_category_first_slot(int category)
{
    // An invalid category gives 0, which is also the first officer's slot, so the result can't be
    // used to detect the mistake.
    return category >= 1 && category <= 8 ? category_first_slots[category - 1] : 0;
}

const char* officer_title(int slot)
{
    constexpr const char* titles[] = {"CHIEF ENGINEER", "FLIGHT OFFICER", "COMMS. OFFICER", "NAVIGATIONS OFF.",
        "COMBAT OFFICER", "MEDICAL OFFICER", "RESEARCH ENG.", "TACTICAL OFF."};
    return slot >= 1 && slot <= 8 ? titles[slot - 1] : "";
}

int next_assignment(int slot, int code, int step)
{
    PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(slot) : nullptr;
    if (person == nullptr)
        return code;
    const CraftCounts counts = craft_counts();
    // Returning the same code is how a locked seat shows in the menu: the walk stops at once with
    // that single entry.
    if (seat_locked(*person, code, counts))
        return code;
    const bool evacuating = gamer->condition == condition_evacuate;
    int next = code;
    // The loop ends because both tests always allow off duty, and stepping forward reaches it
    // within 158 steps. The result can be the starting code itself.
    for (;;) {
        next = stepped_code(next, step);
        if (evacuating)
            person->setFlags(PERSON_TEMP_ASSIGNED);
        if (evacuating ? allowed_in_evacuation(slot, next, counts) : allowed_normally(slot, *person, next, counts))
            return next;
    }
}

std::string assignment_text(int slot)
{
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person != nullptr && person->assignment == ASSIGN_OFF_DUTY && person->getCurrentLocationId() != -1)
        return "OFF DUTY";
    return gamer->personStatusText(slot);
}

std::vector<AssignmentEntry> assignment_menu_entries(int slot)
{
    std::vector<AssignmentEntry> entries;
    PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(slot) : nullptr;
    if (person == nullptr)
        return entries;
    int code = person->assignment;
    for (;;) {
        // Starts from the code after the present one, so the present assignment is listed only
        // when the walk comes round to it and the rules allow it.
        code = next_assignment(slot, code, 1);
        // A code already listed means the ring has been walked once.
        const bool listed = std::any_of(entries.begin(), entries.end(), [code](const AssignmentEntry& e) { return e.code == code; });
        if (listed)
            break;
        // Must come before assignment_text, which describes the assignment the person holds at
        // that moment.
        person->setAssignment(static_cast<int16_t>(code));
        entries.push_back({code, assignment_text(slot)});
    }
    // The walk begins in the middle of the ring, so the entries are out of order: from 800 it
    // might give 850, then 750. The sort makes the menu the same wherever it began.
    std::sort(entries.begin(), entries.end(), [](const AssignmentEntry& a, const AssignmentEntry& b) { return a.code < b.code; });
    return entries;
}
