#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person_codec.h"
#include "ship/room_occupants.h"
#include "ship/rooms.h"

namespace {

constexpr kit_item marine1_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {341, 1}, {317, 1}, {309, 5}, {305, 5}, {335, 6},
    {293, 1}, {296, 1},
};
constexpr kit_item marine2_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {344, 1}, {320, 1}, {303, 8}, {302, 8}, {311, 8},
    {337, 2}, {338, 2}, {292, 1},
};
constexpr kit_item marine3_kit[] = {
    {295, 1}, {300, 1}, {26, 2}, {25, 2}, {96, 2}, {334, 1}, {310, 8}, {314, 8}, {293, 1}, {296, 1},
};
constexpr kit_item marine4_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {331, 1}, {327, 1}, {318, 1}, {310, 4}, {312, 8},
    {315, 8}, {335, 4}, {291, 1},
};
constexpr kit_item marine5_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {325, 1}, {319, 1}, {311, 4}, {307, 8}, {336, 2},
    {337, 2}, {339, 4}, {292, 1},
};
constexpr kit_item marine6_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 4}, {25, 4}, {96, 16}, {322, 1}, {328, 1}, {320, 1}, {311, 8}, {302, 8},
    {313, 8}, {335, 4}, {336, 4}, {339, 8}, {294, 1}, {292, 1},
};
constexpr kit_item marine7_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 16}, {25, 16}, {96, 4}, {323, 1}, {328, 1}, {319, 1}, {311, 8}, {302, 8},
    {313, 8}, {335, 4}, {337, 4}, {339, 8}, {294, 1}, {292, 1},
};

constexpr int16_t troop_rest_rooms[] = {room_troop_quarters, room_fitness_center, room_library};

constexpr int16_t event_preparation_left = 1;
constexpr int16_t event_hurry_preparation = 7;
constexpr int8_t preparation_ticks = 15;
constexpr int8_t preparation_not_started = -1;
constexpr int combat_officer_skill_to_deploy = 35;
constexpr int16_t report_intruder_alert = 303;  // + deck

bool is_hostile(const PERSON_CLASS& person)
{
    return (person.getFlags() & PERSON_HOSTILE) != 0;
}

// The deck of a room: rooms 1-12 deck 1, 13-21 deck 2, 22-49 deck 3, the rest deck 4 (0-3 here).
int deck_of_room(int16_t roomId)
{
    if (roomId <= 12)
        return 0;
    if (roomId <= 21)
        return 1;
    return roomId <= 49 ? 2 : 3;
}

bool combat_officer_deploys()
{
    const PERSON_CLASS* const officer = gamer != nullptr ? gamer->crewMember(speaker_combat) : nullptr;
    return officer != nullptr && officer->getAssignment() == ASSIGN_ON_STATION &&
           officer->skill >= combat_officer_skill_to_deploy;
}

void raise_intruder_alert(int deck)
{
    if (gamer == nullptr || gamer->intruderAlert[deck] != 0)
        return;
    gamer->intruderAlert[deck] = 1;
    report_by_officer_once(speaker_combat, static_cast<int16_t>(report_intruder_alert + deck));
}

// A hostile struck down may be taken prisoner in the room, hurt and sent to the hold.
void take_prisoner(int16_t roomId)
{
    if (gamer == nullptr)
        return;
    PERSON_CLASS* const prisoner = gamer->crewMember(gamer->addPrisoner(roomId));
    if (prisoner == nullptr)
        return;
    prisoner->takeDamage(static_cast<uint8_t>(30 + person_roll(30)));
    prisoner->setAssignment(ASSIGN_DETENTION);
}

}  // namespace

// ---- Every marine ----

void MARINE_CLASS::setAssignment(int16_t code)
{
    switch (code) {
    case ASSIGN_ON_STATION:
    case ASSIGN_READY_TO_DEPLOY:
        takeAssignment(code);
        setDestination(room_operations);
        return;
    case ASSIGN_PREP_FOR_COMBAT:
        takeAssignment(code);
        setDestination(room_troop_deployment_bay);
        if (prepCountdown == 0)
            prepCountdown = preparation_not_started;
        return;
    case ASSIGN_SEARCHING:
        takeAssignment(code);
        searchOn();
        return;
    default:
        PERSON_CLASS::setAssignment(code);
    }
}

// The nearest room with hostiles, or any neighbour when there is none.
void MARINE_CLASS::searchOn()
{
    if (!atDestination())
        return;
    LOCATION* next = location->findRoomWithCapsFromHere(ROOM_HOSTILE);
    if (next == nullptr)
        next = location->randomExit();
    if (canUse(next))
        setDestination(next->getId());
}

void MARINE_CLASS::tick()
{
    if (location == nullptr) {
        PERSON_CLASS::tick();
        return;
    }
    if ((location->capabilities() & ROOM_HOSTILE) != 0 && locationId != room_planet && locationId != room_space) {
        fightIntruders();
        PERSON_CLASS::tick();
        return;
    }
    switch (assignment) {
    case ASSIGN_SEARCHING:
        searchOn();
        break;
    case ASSIGN_AWAY:
        if (hungry() && rations > 0) {
            hunger = static_cast<uint16_t>(hunger - person_meal_hunger);
            --rations;
        }
        break;
    case ASSIGN_MEDIBAY:
    case ASSIGN_DETENTION:
    case ASSIGN_OFF_DUTY:
        standDown();
        break;
    case ASSIGN_PREP_FOR_COMBAT:
        prepare();
        break;
    default:
        seekGear();
    }
    PERSON_CLASS::tick();
}

// A ready marine off the line hands his gear back in the troop deployment bay.
void MARINE_CLASS::standDown()
{
    prepCountdown = 0;
    if ((flags & PERSON_READY) == 0)
        return;
    if (locationId == room_troop_deployment_bay) {
        location->use(ROOM_USE_RETURN_GEAR);
        clearFlags(PERSON_READY);
        rations = 0;
        setAssignment(assignment);
    } else if (destinationId != room_troop_deployment_bay) {
        setDestination(room_troop_deployment_bay);
    }
}

void MARINE_CLASS::prepare()
{
    if (!location->isDeploy())
        return;
    if (prepCountdown == preparation_not_started)
        prepCountdown = preparation_ticks;
    else if (prepCountdown > 0)
        --prepCountdown;
    if (prepCountdown != 0 || !location->isDeploy())
        return;
    location->use(ROOM_USE_ISSUE_GEAR);
    setFlags(PERSON_READY);
    rations = 1;
    if (previousAssignment != -1)
        popAssignment();
    else
        setAssignment(ASSIGN_READY_TO_DEPLOY);
}

// Under a skilled combat officer on station, marines gear up on their own.
void MARINE_CLASS::seekGear()
{
    if ((flags & (PERSON_TEMP_ASSIGNED | PERSON_READY)) != 0 || !combat_officer_deploys())
        return;
    if (const LOCATION* const bay = location->findRoomWithCapsFromHere(ROOM_DEPLOY))
        pushAssignment(ASSIGN_PREP_FOR_COMBAT, bay->getId());
}

void MARINE_CLASS::save(std::ostream& out) const
{
    person_save_as(out, *this);
}

void MARINE_CLASS::load(std::istream& in)
{
    person_load_as(in, *this);
}

int16_t MARINE_CLASS::onEvent(int16_t kind)
{
    if (kind == event_preparation_left)
        return prepCountdown;
    if (kind != event_hurry_preparation)
        return PERSON_CLASS::onEvent(kind);
    if (location != nullptr && location->isDeploy())
        prepCountdown = static_cast<int8_t>(prepCountdown > 3 ? prepCountdown - 4 : 0);
    return 0;
}

void MARINE_CLASS::takeDamage(uint8_t amount)
{
    if (person_roll(25) == 0)
        rations = 0;
    PERSON_CLASS::takeDamage(amount);
}

void MARINE_CLASS::reset(int16_t id)
{
    prepCountdown = 0;
    init(id, false);
}

bool MARINE_CLASS::fightIntruders()
{
    if (location == nullptr)
        return false;
    const int hostiles = count_occupants(*location, is_hostile);
    if (hostiles == 0)
        return false;
    raise_intruder_alert(deck_of_room(locationId));
    PERSON_CLASS* const target = occupant_passing(*location, person_roll(hostiles), is_hostile);
    if (target == nullptr)
        return false;
    target->takeDamage(static_cast<uint8_t>(5 + person_roll(25)));
    if ((target->flags & PERSON_DEAD) != 0 && game_rand() % 5 == 0)
        take_prisoner(locationId);
    return true;
}

void MARINE_CLASS::resetWith(int16_t id, std::span<const kit_item> kit)
{
    MARINE_CLASS::reset(id);
    crew_set_kit(*this, kit);
}

void MARINE_CLASS::setKindAssignment(int16_t code)
{
    if (code != ASSIGN_OFF_DUTY) {
        MARINE_CLASS::setAssignment(code);
        return;
    }
    assignment = code;
    setDestination(room_troop_quarters);
}

int16_t MARINE_CLASS::troopRestRoom(int16_t index) const
{
    return crew_rest_room(troop_rest_rooms, index);
}

// ---- The kinds of marine ----

void MARINE1_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE1_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE1_CLASS::reset(int16_t id)
{
    resetWith(id, marine1_kit);
}

int MARINE1_CLASS::marineType() const
{
    return 2;
}

void EMPTY_MARINE_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_MARINE_CLASS::isReal() const
{
    return false;
}

void EMPTY_MARINE_CLASS::reset(int16_t id)
{
    MARINE_CLASS::reset(id);
    die();
}

int EMPTY_MARINE_CLASS::marineType() const
{
    return 0;
}

void MARINE2_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE2_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE2_CLASS::reset(int16_t id)
{
    resetWith(id, marine2_kit);
}

int MARINE2_CLASS::marineType() const
{
    return 1;
}

void MARINE3_CLASS::reset(int16_t id)
{
    resetWith(id, marine3_kit);
}

int MARINE3_CLASS::marineType() const
{
    return 3;
}

void MARINE4_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE4_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE4_CLASS::reset(int16_t id)
{
    resetWith(id, marine4_kit);
}

int MARINE4_CLASS::marineType() const
{
    return 4;
}

void MARINE5_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE5_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE5_CLASS::reset(int16_t id)
{
    resetWith(id, marine5_kit);
}

int MARINE5_CLASS::marineType() const
{
    return 5;
}

void MARINE6_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE6_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE6_CLASS::reset(int16_t id)
{
    resetWith(id, marine6_kit);
}

int MARINE6_CLASS::marineType() const
{
    return 6;
}

void MARINE7_CLASS::setAssignment(int16_t code)
{
    setKindAssignment(code);
}

int16_t MARINE7_CLASS::restRoom(int16_t index) const
{
    return troopRestRoom(index);
}

void MARINE7_CLASS::reset(int16_t id)
{
    resetWith(id, marine7_kit);
}

int MARINE7_CLASS::marineType() const
{
    return 7;
}
