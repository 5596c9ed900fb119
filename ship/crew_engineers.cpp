#include "ship/crew_classes.h"
#include "ship/room_occupants.h"
#include "ship/rooms.h"

namespace {

constexpr kit_item system_engineer_kit[] = {
    {293, 1}, {26, 2}, {25, 2}, {38, 2}, {96, 1}, {116, 1}, {128, 1}, {236, 1},
};
constexpr kit_item flight_engineer_kit[] = {
    {293, 1}, {26, 2}, {25, 2}, {38, 2}, {96, 1}, {128, 1}, {236, 1},
};
constexpr kit_item medic_kit[] = {
    {293, 1}, {26, 10}, {25, 10}, {38, 10}, {96, 2},
};

// A system engineer also carries five spare parts drawn from these item types.
constexpr int16_t first_spare_part = 83;
constexpr int spare_part_kinds = 11;
constexpr int spare_parts = 5;

// The deck hubs a decontamination starts from, deck 1-4.
constexpr int16_t deck_hubs[] = {room_turbo_shaft, room_deck2_aft_corridor, room_deck3_aft_corridor,
                                 room_sdeck_aft_corridor};
constexpr int16_t deck_job_last = ASSIGN_DECK_DECON + 3;

constexpr int16_t engineer_rest_rooms[] = {room_personnel_quarters_2, room_fitness_center, room_library};
constexpr int16_t medic_rest_rooms[] = {room_personnel_quarters_1, room_fitness_center, room_library};

constexpr int16_t report_medic_treating = 342;

bool off_ship(int16_t roomId)
{
    return roomId == room_planet || roomId == room_space;
}

}  // namespace

// ---- System engineers ----

void SYSTEM_ENGINEER_CLASS::setAssignment(int16_t code)
{
    if ((getFlags() & PERSON_DEAD) != 0)
        return;
    if (code >= ASSIGN_JOB_LIMIT && code != ASSIGN_ON_STATION && code != ASSIGN_OFF_DUTY) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    if (code == ASSIGN_ON_STATION)
        setDestination(room_engineering);
    else if (code == ASSIGN_OFF_DUTY)
        setDestination(room_personnel_quarters_2);
    else if (code >= ASSIGN_REPAIR && code < ASSIGN_DECK_DECON)
        setDestinationToSystem(code);
    else if (code >= ASSIGN_DECK_DECON && code <= deck_job_last)
        setDestination(deck_hubs[code - ASSIGN_DECK_DECON]);
}

void SYSTEM_ENGINEER_CLASS::setDestinationToSystem(int16_t systemId)
{
    if (location == nullptr)
        return;
    const LOCATION* const room = location->findRoomWithSystem(systemId);
    setDestination(room != nullptr ? room->getId() : locationId);
}

void SYSTEM_ENGINEER_CLASS::tick()
{
    if (idle())
        return;
    if (onJob() && atDestination())
        work();
    PERSON_CLASS::tick();
}

void SYSTEM_ENGINEER_CLASS::work()
{
    if (assignment >= ASSIGN_DECK_DECON) {
        location->clearCaps(ROOM_CONTAMINATED);
        if (const LOCATION* const next = location->findRoomWithCapsFromHere(ROOM_CONTAMINATED))
            setDestination(next->getId());
        return;
    }
    if (location->repairStep(assignment))
        setAssignment(ASSIGN_ON_STATION);
}

int16_t SYSTEM_ENGINEER_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(engineer_rest_rooms, index);
}

bool SYSTEM_ENGINEER_CLASS::canUse(LOCATION* room)
{
    if (onJob() && room != nullptr && room->getId() == destinationId)
        return true;
    return PERSON_CLASS::canUse(room);
}

void SYSTEM_ENGINEER_CLASS::setFlags(int16_t bits)
{
    if (onJob() && bits == PERSON_RADIATED)
        return;
    PERSON_CLASS::setFlags(bits);
}

void SYSTEM_ENGINEER_CLASS::recruit(int16_t id)
{
    init(id, false);
    crew_set_kit(*this, system_engineer_kit);
    for (int i = 0; i < spare_parts; ++i)
        ++inventory[first_spare_part + person_roll(spare_part_kinds)];
}

void EMPTY_SYSTEM_ENGINEER_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_SYSTEM_ENGINEER_CLASS::isReal() const
{
    return false;
}

void EMPTY_SYSTEM_ENGINEER_CLASS::recruit(int16_t id)
{
    SYSTEM_ENGINEER_CLASS::recruit(id);
    die();
}

// ---- Flight engineers ----

void FLIGHT_ENGINEER_CLASS::setAssignment(int16_t code)
{
    int16_t room = -1;
    if (code == ASSIGN_ON_STATION)
        room = room_flight_deck;
    else if (code >= ASSIGN_READYING_FC && code < ASSIGN_READYING_FC + assign_craft_count)
        room = static_cast<int16_t>(room_first_fighter + code - ASSIGN_READYING_FC);
    else if (code >= ASSIGN_READYING_SC && code <= ASSIGN_READYING_SC_LAST)
        room = room_shuttle_launch_bay;
    else if (code == ASSIGN_OFF_DUTY)
        room = room_personnel_quarters_2;
    if (room == -1) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(room);
}

void FLIGHT_ENGINEER_CLASS::tick()
{
    if (!idle())
        PERSON_CLASS::tick();
}

int16_t FLIGHT_ENGINEER_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(engineer_rest_rooms, index);
}

void FLIGHT_ENGINEER_CLASS::recruit(int16_t id)
{
    init(id, false);
    crew_set_kit(*this, flight_engineer_kit);
}

void EMPTY_FLIGHT_ENGINEER_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_FLIGHT_ENGINEER_CLASS::isReal() const
{
    return false;
}

void EMPTY_FLIGHT_ENGINEER_CLASS::recruit(int16_t id)
{
    FLIGHT_ENGINEER_CLASS::recruit(id);
    die();
}

// ---- Medics ----

void MEDIC_CLASS::setAssignment(int16_t code)
{
    if (code != ASSIGN_ON_STATION && code != ASSIGN_OFF_DUTY) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(code == ASSIGN_ON_STATION ? room_medibay : room_personnel_quarters_1);
}

void MEDIC_CLASS::tick()
{
    if (idle())
        return;
    if (location != nullptr) {
        if ((location->capabilities() & ROOM_INJURED) != 0 && !off_ship(locationId))
            treat();
        else if (assignment == ASSIGN_SEARCHING && atDestination())
            searchOn();
    }
    PERSON_CLASS::tick();
}

// The nearest room with injured persons, or any neighbour when there is none.
void MEDIC_CLASS::searchOn()
{
    LOCATION* next = location->findRoomWithCapsFromHere(ROOM_INJURED);
    if (next == nullptr)
        next = location->randomExit();
    if (canUse(next))
        setDestination(next->getId());
}

int16_t MEDIC_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(medic_rest_rooms, index);
}

void MEDIC_CLASS::treat()
{
    report_by_officer_once(speaker_medical, report_medic_treating);
    if (location == nullptr)
        return;
    PERSON_CLASS* const patient = draw_occupant(*location, [](const PERSON_CLASS& p) { return p.health < 100; });
    if (patient != nullptr)
        patient->setHealAmount(static_cast<int16_t>(5 + person_roll(10)));
}

void MEDIC_CLASS::recruit(int16_t id)
{
    init(id, false);
    crew_set_kit(*this, medic_kit);
}

void EMPTY_MEDIC_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_MEDIC_CLASS::isReal() const
{
    return false;
}

void EMPTY_MEDIC_CLASS::recruit(int16_t id)
{
    MEDIC_CLASS::recruit(id);
    die();
}
