/*
 * Carries out the player record's operations on its crew: reading and changing a person's state,
 * counting groups, filling guest, prisoner and intruder places, and moving people between rooms.
 * Slot ids go through crewMember, which turns them into table positions and gives null for a bad
 * id, while the group counts walk table positions directly. Moves take a person out of his present
 * room before adding him to the next, so that he is not listed in two.
 */
#include "ship/crew_table.h"

#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/rooms.h"

namespace {

constexpr int16_t crew_career_killed = 2;

// Non-empty and not dead: a person who can be somewhere aboard.
bool crew_person_present(const PERSON_CLASS& person)
{
    return (person.getFlags() & (PERSON_EMPTY | PERSON_DEAD)) == 0;
}

// The two rooms that movePerson fills without asking for space.
bool crew_room_always_open(int roomId)
{
    return roomId == room_planet || roomId == room_space;
}

LOCATION* crew_room(GAMER_CLASS& record, int roomId)
{
    // The range is tested before the cast, since an id such as 65537 would otherwise narrow to 1
    // and name a different room.
    return roomId >= 0 && roomId <= INT16_MAX ? record.rooms.at(static_cast<int16_t>(roomId)) : nullptr;
}

}  // namespace

int crew_position_of_slot(int slot)
{
    if (slot < 0 || slot >= crew_slot_count)
        return -1;
    // Slots 0-36 equal their positions; later ones skip the ten hidden engineers. Slot 37 gives
    // 47, and slot 236 gives 246, the last position of the table.
    return slot < crew_hidden_engineers_first ? slot : slot + crew_hidden_engineer_count;
}

PERSON_CLASS* GAMER_CLASS::crewMember(int id) const
{
    const int position = crew_position_of_slot(id);
    // The result is null for an id without a position and also for a position that holds no
    // person, so one null test covers both.
    return position >= 0 ? crew[static_cast<size_t>(position)].get() : nullptr;
}

int16_t GAMER_CLASS::personFlags(int slot) const
{
    const PERSON_CLASS* person = crewMember(slot);
    return person != nullptr ? person->getFlags() : PERSON_EMPTY;
}

int16_t GAMER_CLASS::personAssignment(int slot) const
{
    const PERSON_CLASS* person = crewMember(slot);
    // A missing person reads as off duty, so countEscapedCaptives passes over him.
    return person != nullptr ? person->getAssignment() : ASSIGN_OFF_DUTY;
}

void GAMER_CLASS::assignPerson(int slot, int16_t code)
{
    if (PERSON_CLASS* person = crewMember(slot))
        person->setAssignment(code);
}

void GAMER_CLASS::setOffDuty(int slot)
{
    assignPerson(slot, ASSIGN_OFF_DUTY);
}

void GAMER_CLASS::killPerson(int slot)
{
    PERSON_CLASS* person = crewMember(slot);
    if (person == nullptr)
        return;
    person->die();
    // Slot 0 is the player, so his death is also written to the record's own status; other deaths
    // leave it alone.
    if (slot == 0)
        status = crew_career_killed;
}

void GAMER_CLASS::healPerson(int slot)
{
    if (PERSON_CLASS* person = crewMember(slot))
        person->setHealAmount(25);
}

void GAMER_CLASS::curePersonInfection(int slot)
{
    if (PERSON_CLASS* person = crewMember(slot))
        person->cureInfection();
}

uint32_t GAMER_CLASS::personColour(int slot) const
{
    const PERSON_CLASS* person = crewMember(slot);
    return person != nullptr ? person->overallColour() : 0;
}

namespace {

// Takes table positions, not slot ids: flight engineers start at 47 here, and passing their first
// slot 37 would count the hidden engineers instead. The whole range must lie within the table, as
// it is indexed without a check.
int count_active(const GAMER_CLASS& record, int first_position, int size)
{
    int count = 0;
    for (int position = first_position; position < first_position + size; ++position) {
        const PERSON_CLASS* person = record.crew[static_cast<size_t>(position)].get();
        if (person != nullptr && (person->getFlags() & PERSON_ACTIVE) != 0)
            ++count;
    }
    return count;
}

int count_active(const GAMER_CLASS& record, const crew_group& group)
{
    return count_active(record, group.first_position, group.size);
}

}  // namespace

int GAMER_CLASS::countOfficers() const
{
    // Starts at 0 with size 1 + 8 = 9, so the player is counted along with the eight officers.
    return count_active(*this, 0, crew_officers.first_position + crew_officers.size);
}

int GAMER_CLASS::countPilots() const
{
    return count_active(*this, crew_pilots);
}

int GAMER_CLASS::countEngineers() const
{
    // Covers positions 17-36; the hidden engineers at 37-46 are left out.
    return count_active(*this, crew_system_engineers);
}

int GAMER_CLASS::countFlightEngineers() const
{
    return count_active(*this, crew_flight_engineers);
}

int GAMER_CLASS::countMedics() const
{
    return count_active(*this, crew_medics);
}

int GAMER_CLASS::countMarines() const
{
    return count_active(*this, crew_marines);
}

int GAMER_CLASS::countGuests() const
{
    return count_active(*this, crew_guests);
}

int GAMER_CLASS::countPrisoners() const
{
    return count_active(*this, crew_prisoners);
}

bool GAMER_CLASS::isAboard(int slot)
{
    const PERSON_CLASS* person = crewMember(slot);
    LOCATION* bridge = crew_room(*this, room_bridge);
    // The order matters: both pointers are tested before they are used. Having a location is not
    // enough, because the bridge must also find a room for the person's id.
    return person != nullptr && bridge != nullptr && crew_person_present(*person) && person->getLocation() != nullptr &&
           bridge->findRoomOfPerson(person->personId) != nullptr;
}

int GAMER_CLASS::countEscapedCaptives()
{
    int count = 0;
    // One loop covers both groups because prisoners follow guests directly: slots 117-156, then
    // 157-196. Should the groups be moved apart, it would take in whatever lies between them.
    for (int slot = crew_guests.first_slot; slot < crew_prisoners.first_slot + crew_prisoners.size; ++slot) {
        if (personAssignment(slot) == ASSIGN_ESCAPED && isAboard(slot))
            ++count;
    }
    return count;
}

int GAMER_CLASS::countIntrudersAboard()
{
    int count = 0;
    for (int slot = crew_intruders.first_slot; slot < crew_intruders.first_slot + crew_intruders.size; ++slot) {
        // Unlike the captives, intruders count whatever their assignment is.
        if (isAboard(slot))
            ++count;
    }
    return count;
}

namespace {

// The first place of the group flagged as the mask asks; -1 when none is.
int crew_place_flagged(const GAMER_CLASS& record, const crew_group& group, int16_t mask)
{
    for (int i = 0; i < group.size; ++i) {
        if ((record.personFlags(group.first_slot + i) & mask) != 0)
            return group.first_slot + i;
    }
    return -1;
}

// A free place of the group: the first empty one, else the first dead one; -1 when all live.
int crew_free_place(const GAMER_CLASS& record, const crew_group& group)
{
    const int empty = crew_place_flagged(record, group, PERSON_EMPTY);
    return empty >= 0 ? empty : crew_place_flagged(record, group, PERSON_DEAD);
}


// Puts a newly taken place into its room aboard, or off the ship at the navdata key.
void crew_place_person(GAMER_CLASS& record, int slot, int place, int16_t aboard_assignment)
{
    PERSON_CLASS* person = record.crewMember(slot);
    // The place has two meanings. Up to 1000 it is a room id; from 1001 it is a navdata key, so
    // 1001 puts the person in room_planet, marks him away and keeps 1001 as his mission target.
    // The aboard assignment is then ignored.
    if (place < crew_place_off_ship) {
        record.putPersonInRoom(slot, place);
        person->setAssignment(aboard_assignment);
        return;
    }
    record.putPersonInRoom(slot, room_planet);
    person->setAssignment(ASSIGN_AWAY);
    person->setMissionTarget(static_cast<int16_t>(place));
}

// The new person leaves any room a loaded profile left him in, so no room lists him twice.
PERSON_CLASS* crew_take_place(GAMER_CLASS& record, int slot)
{
    PERSON_CLASS* person = record.crewMember(slot);
    if (LOCATION* room = person->getLocation())
        room->removeOccupant(person);
    return person;
}

}  // namespace

int GAMER_CLASS::addGuest(const char* guestName, int place)
{
    const int slot = crew_free_place(*this, crew_guests);
    // No free place means every guest is alive. The caller then gets 255, which lies outside the
    // slot ids 0-236, so crewMember answers it with null.
    if (slot < 0)
        return crew_slot_nobody;
    if (auto* guest = dynamic_cast<GUEST_CLASS*>(crew_take_place(*this, slot)))
        guest->setName(static_cast<int16_t>(slot), guestName);
    crew_place_person(*this, slot, place, ASSIGN_OFF_DUTY);
    return slot;
}

int GAMER_CLASS::addPrisoner(int place)
{
    const int slot = crew_free_place(*this, crew_prisoners);
    if (slot < 0)
        return crew_slot_nobody;
    // Leaving the old room and init come before placing, so the room and assignment set by
    // crew_place_person are the last word.
    crew_take_place(*this, slot)->init(static_cast<int16_t>(slot), false);
    crew_place_person(*this, slot, place, ASSIGN_OFF_DUTY);
    return slot;
}

int GAMER_CLASS::addIntruder(int place)
{
    const int slot = crew_free_place(*this, crew_intruders);
    if (slot < 0)
        return crew_slot_nobody;
    crew_take_place(*this, slot)->init(static_cast<int16_t>(slot), false);
    // An intruder placed aboard starts as escaped, where guests and prisoners start off duty.
    crew_place_person(*this, slot, place, ASSIGN_ESCAPED);
    return slot;
}

void GAMER_CLASS::clearGuest(int slot)
{
    // The cast fails for a slot that holds someone other than a guest, so a wrong slot id changes
    // nothing.
    if (auto* guest = dynamic_cast<GUEST_CLASS*>(crewMember(slot)))
        guest->clear();
}

void GAMER_CLASS::vacateCaptive(int slot)
{
    if (PERSON_CLASS* person = crewMember(slot))
        person->vacate();
}

void GAMER_CLASS::putPersonInRoom(int slot, int roomId)
{
    PERSON_CLASS* person = crewMember(slot);
    LOCATION* room = crew_room(*this, roomId);
    // Person and room are both checked before the old room is touched, so an unknown room id
    // leaves him where he was. Unlike movePerson, this does not ask whether the room has space.
    if (person == nullptr || room == nullptr)
        return;
    if (LOCATION* old_room = person->getLocation())
        old_room->removeOccupant(person);
    room->addOccupant(person);
}

bool GAMER_CLASS::movePerson(PERSON_CLASS* person, int roomId)
{
    LOCATION* room = crew_room(*this, roomId);
    if (person == nullptr || room == nullptr)
        return false;
    // The refusal comes before he leaves his old room, so a false result means that he has not
    // been moved.
    if (!crew_room_always_open(roomId) && !room->hasSpace())
        return false;
    if (LOCATION* old_room = person->getLocation())
        old_room->removeOccupant(person);
    room->addOccupant(person);
    return true;
}
