/*
 * Stages goods for the transporter and moves persons between the ship and a place below. Both
 * transports first ask transporter_refusal, and a refusal changes nothing. They then go through
 * the crew slots, let transport_survived decide each person's fate, and move the survivors. Goods
 * on the stage are held in transporterItems with the room left in transporterFree, and the two
 * must change together. The texts returned by the transports share one buffer.
 */
#include <algorithm>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/random_float.h"
#include "core/text_table.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/item_loads.h"
#include "ship/ship_systems.h"

namespace {

constexpr int transporter_chief_engineer = 1;
constexpr int transporter_tactical_officer = 8;
constexpr int transporter_room_system = 6;
constexpr int transporter_tactical_computer = 12;
constexpr int transporter_control_consumer = 16;
// Below 15 a system refuses the transport. From 15 to 25 the transporter room works but puts
// persons at risk: at health 20 the transport runs, and each person may be lost.
constexpr int8_t transporter_critical_below = 15;
constexpr int8_t transporter_safe_above = 25;
constexpr int last_officer_slot = 8;
constexpr int last_guest_slot = 156;

// The returned text lasts only until the next transport message overwrites it.
char transport_message[128];

bool transporter_item_valid(int item)
{
    return item >= 0 && item < item_def_count;
}

bool crew_on_station(const GAMER_CLASS& record, int position)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->isActive() && person->getAssignment() == ASSIGN_ON_STATION;
}

bool system_critical(const GAMER_CLASS& record, int system)
{
    return ship_system_health(record.systems[system]) < transporter_critical_below;
}

// The key of the display text that refuses a transport, or null when the transporter works.
const char* transporter_refusal(const GAMER_CLASS& record)
{
    // Either of the two officers is enough. The order of the tests decides which text is shown
    // when several reasons apply.
    if (!crew_on_station(record, transporter_tactical_officer) && !crew_on_station(record, transporter_chief_engineer))
        return "PAPI_TPNEEDCREW";
    if (system_critical(record, transporter_room_system))
        return "PAPI_TPDESTROYED";
    if (record.powerFor(transporter_control_consumer) < record.powerEntryOf(transporter_control_consumer).second)
        return "PAPI_TPNEEDPOWER";
    if (system_critical(record, transporter_tactical_computer))
        return "PAPI_TPNEEDTACTICAL";
    return nullptr;
}

// A worn transporter room loses about one person in ten: false, and the person dead and
// counted, when it loses this one.
bool transport_survived(const GAMER_CLASS& record, PERSON_CLASS& person, int& lost)
{
    // A healthy room returns before the random draw. Otherwise a draw that truncates to 0 kills.
    if (ship_system_health(record.systems[transporter_room_system]) > transporter_safe_above ||
        static_cast<int>(random_float(10.0f)) != 0)
        return true;
    person.die();
    ++lost;
    return false;
}

const char* transport_text(const char* key)
{
    // The looked-up text goes through "%s" so that a percent sign in it is not read as a format;
    // longer texts are cut to the buffer.
    std::snprintf(transport_message, sizeof transport_message, "%s", text_lookup(key));
    return transport_message;
}

// The message of a finished transport: the dead when there were any, else who arrived.
const char* transport_result(int moved, int lost, const char* one_key, const char* many_key)
{
    // Deaths take precedence: with three moved and one lost, only the one dead is named.
    if (lost > 0) {
        std::snprintf(transport_message, sizeof transport_message, "%s %d %s", text_lookup("PAPI_TPMALFUNCTION"), lost,
                      text_lookup("PAPI_TPDEAD"));
        return transport_message;
    }
    if (moved == 1)
        return transport_text(one_key);
    std::snprintf(transport_message, sizeof transport_message, "%d %s", moved, text_lookup(many_key));
    return transport_message;
}

// The two earlier assignments count as well, so a person whose current code has changed can still
// be listed as waiting.
bool waits_for_transporter(const PERSON_CLASS& person)
{
    return person.getAssignment() == ASSIGN_TRANSPORTER || person.prevAssignment() == ASSIGN_TRANSPORTER ||
           person.prevAssignment2() == ASSIGN_TRANSPORTER;
}

} // namespace

int16_t GAMER_CLASS::transporterCount(int item) const
{
    return transporter_item_valid(item) ? transporterItems[item] : 0;
}

int32_t GAMER_CLASS::transporterOverflow(int item, int32_t n) const
{
    if (!transporter_item_valid(item))
        return 0;
    if (n <= 0)
        return removal_shortfall(transporterItems[item], n);
    const int unit = item_unit_load(item);
    return units_beyond(static_cast<int64_t>(n) * unit, transporterFree, unit);
}

// Only the stage changes here; the record's cargo is not touched. Room is charged by the change
// made, so removing goods gives it back.
int32_t GAMER_CLASS::stageTransporterItems(int item, int32_t n)
{
    if (!transporter_item_valid(item))
        return 0;
    int32_t change = 0;
    const int32_t rest = change_count(transporterItems[item], n, transporterOverflow(item, n), change);
    transporterFree = static_cast<int16_t>(transporterFree - change * item_unit_load(item));
    return rest;
}

int GAMER_CLASS::transporterOccupant(int k) const
{
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        const PERSON_CLASS* const person = crewMember(slot);
        // The && chain lowers k only for a person who waits. With persons waiting in slots 3, 9
        // and 12, k = 1 passes slot 3 and returns 9.
        if (person != nullptr && waits_for_transporter(*person) && k-- == 0)
            return slot;
    }
    return crew_slot_nobody;
}

const char* GAMER_CLASS::transportDown(int place)
{
    if (const char* const refusal = transporter_refusal(*this))
        return transport_text(refusal);
    int sent = 0;
    int lost = 0;
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = crewMember(slot);
        // The assignment alone is not enough: the person must also have reached the transporter
        // room.
        if (person == nullptr || person->getAssignment() != ASSIGN_TRANSPORTER ||
            person->getCurrentLocationId() != room_transporter)
            continue;
        if (!transport_survived(*this, *person, lost))
            continue;
        putPersonInRoom(slot, room_planet);
        person->setAssignment(ASSIGN_AWAY);
        person->setMissionTarget(static_cast<int16_t>(place));
        person->setMission(0);
        ++sent;
    }
    // The stage is emptied even when nobody was sent, and its free room goes back to the full
    // capacity to match the zero counts.
    std::fill(std::begin(transporterItems), std::end(transporterItems), int16_t{0});
    transporterFree = transporter_stage_capacity;
    return transport_result(sent, lost, "PAPI_TPPERSONDEPLOYED", "PAPI_TPPEOPLEDEPLOYED");
}

const char* GAMER_CLASS::transportUp(int place)
{
    if (const char* const refusal = transporter_refusal(*this))
        return transport_text(refusal);
    int back = 0;
    int lost = 0;
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = crewMember(slot);
        // missionTarget is the place that transportDown stored, so only persons sent to this place
        // and now marked for extraction come up.
        if (person == nullptr || person->getAssignment() != ASSIGN_EXTRACT || person->missionTarget != place)
            continue;
        if (!transport_survived(*this, *person, lost))
            continue;
        putPersonInRoom(slot, room_transporter);
        // Slots 0 to 8 and those above 156 return to their station; the others go off duty.
        const bool keeps_station = slot <= last_officer_slot || slot > last_guest_slot;
        person->setAssignment(keeps_station ? ASSIGN_ON_STATION : ASSIGN_OFF_DUTY);
        ++back;
    }
    // Losses are tested too, so that a transport in which everyone died reports the dead and not
    // an empty place.
    if (back == 0 && lost == 0)
        return transport_text("PAPI_TPNOBODY");
    // Slot 0 goes back on station if he is in the transporter room, even when he was not among
    // those extracted.
    PERSON_CLASS* const self = crewMember(0);
    if (self != nullptr && self->getCurrentLocationId() == room_transporter)
        self->setAssignment(ASSIGN_ON_STATION);
    return transport_result(back, lost, "PAPI_TPPERSONEXTRACTED", "PAPI_TPPEOPLEEXTRACTED");
}
