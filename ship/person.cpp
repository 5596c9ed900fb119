/*
 * Builds up vitality, strain and hunger a few points per tick, then spends them: vitality buys
 * health, strain turns into ailment, and hunger sends the person to a meal. From the resulting
 * state decide() picks an assignment and a room, but tick() only sets the destination; walkStep()
 * does the walking, one room per call. A history two codes deep remembers the work that was
 * interrupted. Moves between rooms go through the rooms' occupant operations, which keep location
 * in step with the occupant lists.
 */
#include "ship/person.h"

#include <algorithm>
#include <limits>

#include "core/random.h"
#include "core/random_float.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person_codec.h"
#include "ship/rooms.h"

namespace {

constexpr uint32_t colour_red = 0xFFFF0000;
constexpr uint32_t colour_yellow = 0xFFFFFF00;
// Doubles as the "nothing wrong" value: overallColour() skips a result equal to it, so a check
// that finds no trouble must return exactly this constant.
constexpr uint32_t colour_green = 0xFF55FF55;
constexpr uint32_t colour_cyan = 0xFF55FFFF;
constexpr uint32_t colour_vacant = 0xFFAAAAAA;
constexpr uint32_t colour_cloning = 0xFFFFD2B9;
constexpr uint32_t colour_dead = 0xFF555555;
constexpr uint32_t colour_sick = 0xFFFF7300;

// Items every person starts with on top of a cleared or kept inventory.
constexpr int16_t basic_kit[][2] = {{25, 1}, {26, 2}, {96, 2}};

constexpr int heal_per_tick = 5;
// Compared with blockedSteps, which starts at -1: the first refusal makes it 0 and the eleventh
// makes it 10, which ends the walk.
constexpr int blocked_steps_to_give_up = 10;

// The accumulators add up without wrapping to a small value.
uint8_t add_saturated(uint8_t value, int delta)
{
    // The sum is formed as int before the clamp, so 250 + 10 gives 255 instead of wrapping to 4.
    // Negative deltas stop at 0.
    return static_cast<uint8_t>(std::clamp(value + delta, 0, 255));
}

bool has_caps(LOCATION* room, int16_t bits)
{
    // One matching bit is enough. A null room has no capabilities, so callers may pass an unset
    // destination or a failed search straight in.
    return room != nullptr && (room->capabilities() & bits) != 0;
}

}  // namespace

int person_roll(int x)
{
    // The cast drops the fraction, so a draw of 2.9 counts as 2 and the many person_roll(n) == 0
    // tests pass for draws below 1.
    return static_cast<int>(random_float(static_cast<float>(x)));
}

void report_by_officer_once(int16_t speaker, int16_t message)
{
    if (gamer == nullptr)
        return;
    const PERSON_CLASS* const officer = gamer->crewMember(speaker);
    // An officer away from his station leaves the message unmarked, so a later call can still give
    // it once he is back.
    if (officer == nullptr || officer->getAssignment() != ASSIGN_ON_STATION || gamer->reportGiven(message, 0, 0))
        return;
    gamer->queueReport(speaker, message);
    gamer->markReportGiven(message, 0, 0);
}

// ---- Virtual operations ----

void PERSON_CLASS::init(int16_t id, bool keepInventory)
{
    health = 100;
    ailment = 0;
    skill = static_cast<uint8_t>(5 + person_roll(15));
    flags = PERSON_ACTIVE;
    vitality = 0;
    strain = 0;
    hunger = 0;
    experience = 0;
    gagged = 0;
    mission = 0;
    missionTarget = 0;
    healAmount = 0;
    supply[0] = 100;
    supply[1] = 100;
    location = nullptr;
    destination = nullptr;
    locationId = -1;
    destinationId = -1;
    olderAssignment = -1;
    previousAssignment = -1;
    assignment = -1;
    personId = id;
    // No refused steps yet; the count begins below zero.
    blockedSteps = -1;
    if (!keepInventory)
        std::fill(std::begin(inventory), std::end(inventory), int16_t{0});
    // Counts are set, not added: a kept inventory holding 5 of item 26 ends up with 2.
    for (const auto& [item, count] : basic_kit)
        inventory[item] = count;
}

void PERSON_CLASS::setHealAmount(int16_t amount)
{
    healAmount = amount;
}

bool PERSON_CLASS::isReal() const
{
    return true;
}

void PERSON_CLASS::setAssignment(int16_t code)
{
    // Comes before the room rules, so codes that match none of them still take effect and simply
    // leave the destination as it was.
    takeAssignment(code);
    // Each craft range maps by offset: code 747 is ASSIGN_FC_PILOT + 2 and leads to room 59 + 2 =
    // 61.
    if (code >= ASSIGN_FC_PILOT && code < ASSIGN_FC_PILOT + assign_craft_count)
        setDestination(static_cast<int16_t>(room_first_fighter + code - ASSIGN_FC_PILOT));
    else if (code >= ASSIGN_SC && code < ASSIGN_SC + assign_craft_count)
        setDestination(static_cast<int16_t>(room_first_shuttle + code - ASSIGN_SC));
    else if (code >= ASSIGN_OC && code < ASSIGN_OC + assign_craft_count)
        setDestination(static_cast<int16_t>(room_first_vehicle + code - ASSIGN_OC));
    else if (code == ASSIGN_MEDIBAY)
        setDestination(room_medibay);
    else if (code == ASSIGN_DETENTION)
        setDestination(room_detention_hold);
    else if (code == ASSIGN_TRANSPORTER) {
        setDestination(room_transporter);
        constexpr int transporter_system = 6;
        // A low value does not stop the order; it only adds a report from the medical officer.
        if (gamer != nullptr && ship_system_health(gamer->systems[transporter_system]) < 90)
            report_by_officer_once(speaker_medical, 352);
    }
}

void PERSON_CLASS::tick()
{
    // A dead person being cloned stops here too, although idle() does not count him as idle.
    if ((flags & (PERSON_EMPTY | PERSON_DEAD)) != 0)
        return;
    healOverTime();
    if (locationId == room_planet)
        catchPlanetSickness();
    vitality = add_saturated(vitality, person_roll(3));
    strain = add_saturated(strain, person_roll(3));
    // Held at the type's maximum because a wrap to a small value would make a starving person seem
    // fed.
    hunger = static_cast<uint16_t>(std::min<int>(hunger + person_roll(3), std::numeric_limits<uint16_t>::max()));
    gainExperience();
    suffer();
    if (location != nullptr)
        liveInRoom();
    else
        tireOutside();
    exhaust();
    recover();
    // The steps above may carry health past 100 or below 0, since addHealth() only keeps it within
    // its byte. Both ends are settled here, once, so a gain in the same minute can still outweigh
    // a loss.
    if (health > 100)
        health = 100;
    if (health <= 0)
        die();
}

void PERSON_CLASS::save(std::ostream& out) const
{
    person_save_as(out, *this);
}

void PERSON_CLASS::load(std::istream& in)
{
    person_load_as(in, *this);
}

int16_t PERSON_CLASS::onEvent(int16_t kind)
{
    constexpr int16_t event_check_room = 6;
    // canUse() is also false for a person in no room; flee() then returns without doing anything.
    if (kind == event_check_room && !canUse(location))
        flee();
    return 0;
}

LOCATION* PERSON_CLASS::findLocation(int16_t capability)
{
    if (location == nullptr)
        return nullptr;
    switch (capability) {
    case ROOM_USABLE:
    case ROOM_MEDICAL:
    case ROOM_HOSTILE:
        return location->findRoomWithCapsFromHere(capability);
    case ROOM_REST:
        // Quarters are tried in the order of the class's list, and the first one found from here
        // wins, even if a later one is nearer.
        for (int16_t i = 0; restRoom(i) != -1; ++i) {
            if (LOCATION* const room = location->findRoom(restRoom(i)))
                return room;
        }
        return nullptr;
    case ROOM_FOOD:
        if (LOCATION* const galley = location->findRoom(room_galley))
            return galley;
        return location->findRoom(room_medibay);
    default:
        return nullptr;
    }
}

bool PERSON_CLASS::canUse(LOCATION* room)
{
    if (room == nullptr)
        return false;
    const int16_t key_health = room->keySystemHealth();
    // Off-duty people are pickier: a room at 18 refuses them but still admits someone on an
    // assignment.
    if ((offDuty() && key_health < 25) || key_health < 10)
        return false;
    return room->hasSpace();
}

void PERSON_CLASS::takeDamage(uint8_t amount)
{
    // A hit equal to the health left already kills. At health 60 a hit of 15 leaves 45 and adds 15
    // ailment; at 80 it leaves 65 and adds none.
    if (amount >= health) {
        die();
        return;
    }
    addHealth(-amount);
    if (health <= 50)
        addAilment(amount);
}

void PERSON_CLASS::setFlags(int16_t bits)
{
    flags = static_cast<int16_t>(flags | bits);
}

int16_t PERSON_CLASS::getFlags() const
{
    return flags;
}

void PERSON_CLASS::vacate()
{
    // Must run before location is cleared below, or the room would keep a pointer to a person who
    // is no longer there.
    if (location != nullptr)
        location->removeOccupant(this);
    health = 0;
    ailment = 0;
    skill = 0;
    flags = PERSON_EMPTY;
    olderAssignment = -1;
    previousAssignment = -1;
    assignment = ASSIGN_OFF_DUTY;
    location = nullptr;
    destination = nullptr;
    locationId = -1;
    destinationId = -1;
}

void PERSON_CLASS::cure()
{
    health = 100;
    ailment = 0;
    skill = 100;
    // Only the dead come back to active duty this way; an empty slot keeps its empty flag.
    if ((flags & PERSON_DEAD) != 0) {
        clearFlags(PERSON_DEAD);
        setFlags(PERSON_ACTIVE);
        assignment = ASSIGN_OFF_DUTY;
    }
    clearFlags(PERSON_INFECTED | PERSON_CLONING | PERSON_CLONING_SUSPENDED);
}

// ---- Status ----

bool PERSON_CLASS::isAvailable() const
{
    return isActive() && (assignment == ASSIGN_OFF_DUTY || assignment == ASSIGN_ON_STATION);
}

const char* PERSON_CLASS::statusWord() const
{
    const bool infected = (flags & PERSON_INFECTED) != 0;
    const bool radiated = (flags & PERSON_RADIATED) != 0;
    const bool ready = (flags & PERSON_READY) != 0;
    // Combined states are tested before single ones, or the shorter words would hide them.
    // Infected and radiated without ready has no word of its own and shows as RADIATED.
    if (infected && radiated && ready)
        return "RA/IN/RD";
    if (radiated && ready)
        return "RAD/RDY";
    if (radiated)
        return "RADIATED";
    if (infected && ready)
        return "INF/RDY";
    if (infected)
        return "INFECTED";
    if (ready)
        return "READY";
    // Tested ahead of DEAD so that a dead person being cloned shows the cloning instead.
    if ((flags & (PERSON_CLONING | PERSON_CLONING_SUSPENDED)) != 0)
        return "CLONING";
    if ((flags & PERSON_ACTIVE) != 0)
        return "ACTIVE";
    if ((flags & PERSON_DEAD) != 0)
        return "DEAD";
    return "VACANT";
}

uint32_t PERSON_CLASS::statusColour() const
{
    if (flags == PERSON_EMPTY)
        return colour_vacant;
    if ((flags & (PERSON_CLONING | PERSON_CLONING_SUSPENDED)) != 0)
        return colour_cloning;
    if ((flags & PERSON_DEAD) != 0)
        return colour_dead;
    if (infectedOrRadiated())
        return colour_sick;
    return colour_green;
}

uint32_t PERSON_CLASS::healthColour() const
{
    // The same bounds steer decide(): below 15 he looks for treatment, and from 90 up he may
    // return to his previous assignment.
    if (health < 15)
        return colour_red;
    return health >= 90 ? colour_green : colour_yellow;
}

uint32_t PERSON_CLASS::ailmentColour() const
{
    // Above 85 is also where decide() sends him to rest, and 10 is the highest ailment at which it
    // lets him return.
    if (ailment > 85)
        return colour_red;
    return ailment <= 10 ? colour_green : colour_yellow;
}

uint32_t PERSON_CLASS::assignmentColour() const
{
    if (offDuty())
        return colour_green;
    return assignment == ASSIGN_MEDIBAY ? colour_yellow : colour_cyan;
}

uint32_t PERSON_CLASS::overallColour() const
{
    // The first colour other than green wins, so an infected person at health 10 shows the
    // sickness colour, not red.
    for (const uint32_t colour : {statusColour(), healthColour(), ailmentColour()}) {
        if (colour != colour_green)
            return colour;
    }
    return assignmentColour();
}

const char* PERSON_CLASS::nameBuffer() const
{
    const auto* const guest = dynamic_cast<const GUEST_CLASS*>(this);
    // The pointer leads into the guest's own record and is valid only while the guest exists.
    return guest != nullptr ? guest->name : "";
}

// ---- Life and death ----

void PERSON_CLASS::die()
{
    if ((flags & PERSON_EMPTY) != 0)
        return;
    health = 0;
    ailment = 100;
    // A plain store, not setFlags(): infection, radiation, cloning and every other bit go at once.
    flags = PERSON_DEAD;
    olderAssignment = -1;
    previousAssignment = -1;
    assignment = ASSIGN_OFF_DUTY;
    if (location != nullptr)
        location->removeOccupant(this);
}

void PERSON_CLASS::cureInfection()
{
    clearFlags(PERSON_INFECTED);
}

int16_t PERSON_CLASS::clearFlags(int16_t bits)
{
    flags = static_cast<int16_t>(flags & ~bits);
    return flags;
}

bool PERSON_CLASS::idle() const
{
    return (flags & PERSON_EMPTY) != 0 || ((flags & PERSON_DEAD) != 0 && (flags & PERSON_CLONING) == 0);
}

void PERSON_CLASS::takeAssignment(int16_t code)
{
    assignment = code;
    olderAssignment = -1;
    previousAssignment = -1;
}

void PERSON_CLASS::addHealth(int delta)
{
    // Adding 50 to 100 gives 127, where a bare cast would wrap to -106 and read as death. Capping
    // at 100 is left to the callers.
    health = static_cast<int8_t>(std::clamp(health + delta, -128, 127));
}

void PERSON_CLASS::addAilment(int delta)
{
    ailment = static_cast<int8_t>(std::clamp(ailment + delta, 0, 100));
}

// ---- The minute's steps ----

void PERSON_CLASS::healOverTime()
{
    if (healAmount <= 0) {
        healAmount = 0;
        return;
    }
    // The last portion is what remains: a pool of 12 heals 5, 5 and then 2, and the overshoot to
    // -3 is reset to 0 below.
    const int taken = std::min<int>(healAmount, heal_per_tick);
    healAmount = static_cast<int16_t>(healAmount - heal_per_tick);
    addHealth(taken);
    // Going past full health discards the rest of the pool: health 98 with 20 left becomes 100
    // with 0.
    if (health > 100) {
        health = 100;
        healAmount = 0;
    }
    if (healAmount < 0)
        healAmount = 0;
}

void PERSON_CLASS::catchPlanetSickness()
{
    // Radiation is drawn first, so a person radiated this very minute already faces the doubled
    // infection chance, 4 in 100 instead of 2.
    if (game_rand() % 100 < 2)
        flags = static_cast<int16_t>(flags | PERSON_RADIATED);
    const int chance = (flags & PERSON_RADIATED) != 0 ? 4 : 2;
    if (game_rand() % 100 < chance)
        flags = static_cast<int16_t>(flags | PERSON_INFECTED);
}

void PERSON_CLASS::gainExperience()
{
    if (offDuty() || assignment == ASSIGN_MEDIBAY || skill >= 100)
        return;
    experience = static_cast<int16_t>(experience + person_roll(3));
    // The excess carries over: 119 + 3 = 122 gives a skill point and leaves 2. Experience gained
    // in a training room is also turned into skill here, at most one point a minute.
    if (experience >= 120) {
        ++skill;
        experience = static_cast<int16_t>(experience - 120);
    }
}

void PERSON_CLASS::suffer()
{
    if (infectedOrRadiated()) {
        if (person_roll(15) == 0)
            addHealth(-1);
        if (person_roll(15) == 0)
            addAilment(1);
    }
    if (hungry()) {
        // One draw serves both tests, so a minute of hunger that costs health always adds ailment
        // too; ailment alone grows on 1 and 2.
        const int e = person_roll(30);
        if (e == 0)
            addHealth(-1);
        if (e < 3)
            addAilment(1);
    }
}

void PERSON_CLASS::liveInRoom()
{
    const int16_t caps = location->capabilities();
    // Set before decide() runs, so a person radiated now can head for treatment in the same
    // minute.
    if ((caps & ROOM_CONTAMINATED) != 0 && person_roll(5) == 0)
        setFlags(PERSON_RADIATED);
    if ((supply[0] < 75 || supply[1] < 75) && (caps & ROOM_SUPPLY) != 0) {
        supply[0] = 100;
        supply[1] = 100;
    }
    // The room acts first, so decide() judges the health, ailment and hunger it leaves behind.
    useRoom(caps);
    decide(caps);
}

void PERSON_CLASS::useRoom(int16_t caps)
{
    if ((caps & ROOM_TRAINING) != 0) {
        vitality = add_saturated(vitality, person_roll(10));
        if (person_roll(5) == 0)
            addAilment(-1);
        experience = static_cast<int16_t>(experience + person_roll(6));
    } else if ((caps & ROOM_USABLE) == 0 && assignment >= ASSIGN_JOB_LIMIT) {
        // Codes below ASSIGN_JOB_LIMIT are spared, which lets engineers work in an unusable room.
        // Others lose 1 to 4 health and gain as much ailment, by separate rolls.
        addHealth(-(1 + person_roll(3)));
        addAilment(1 + person_roll(3));
        if (offDuty() || health < 25) {
            if (LOCATION* const usable = findLocation(ROOM_USABLE))
                pushAssignment(ASSIGN_OFF_DUTY, usable->getId());
        }
    }
    if ((caps & ROOM_MEDICAL) != 0 && assignment == ASSIGN_MEDIBAY) {
        // Treatment costs 5 vitality per point of health, cheaper than the 10 to 20 that recover()
        // asks anywhere. The lower bound also keeps the subtraction from wrapping.
        if (health < 100 && vitality >= 5) {
            addHealth(1);
            vitality = static_cast<uint8_t>(vitality - 5);
        }
        if (strain >= 5) {
            strain = static_cast<uint8_t>(strain - 5);
            addAilment(-1);
        }
    }
    if ((caps & ROOM_REST) != 0 && offDuty()) {
        if (strain >= 3) {
            strain = static_cast<uint8_t>(strain - 3);
            addAilment(-1);
        }
        if (vitality >= 3) {
            addHealth(1);
            vitality = static_cast<uint8_t>(vitality - 3);
        }
    } else {
        // Ailment lowers the threshold, so tired people tire faster. With ailment 50 and a roll of
        // 4, t is 4 + 20 - 10 = 14; strain 16 then adds 1 ailment and drops to 2.
        const int t = person_roll(10) + 20 - ailment / 5;
        if (strain >= t) {
            addAilment(1);
            strain = add_saturated(strain, -t);
        }
    }
    if (hungry() && (offDuty() || assignment == ASSIGN_MEDIBAY) && (caps & ROOM_FOOD) != 0 && person_roll(5) == 0) {
        location->use(ROOM_USE_MEAL);
        // hungry() guarantees at least 480, so this cannot wrap: 500 becomes 20, while 1000
        // becomes 520 and calls for another meal.
        hunger = static_cast<uint16_t>(hunger - person_meal_hunger);
    }
}

void PERSON_CLASS::decide(int16_t caps)
{
    // Needs are checked in order of urgency: sickness, hunger, low health, high ailment, and last
    // the return to earlier work. The first that applies ends the decision.
    if (infectedOrRadiated()) {
        if ((caps & ROOM_MEDICAL) != 0) {
            if (person_roll(5) == 0)
                clearFlags(PERSON_INFECTED | PERSON_RADIATED);
        } else if (!(has_caps(destination, ROOM_MEDICAL) && assignment == ASSIGN_MEDIBAY)) {
            // Skipped when he is already bound for treatment. This runs each minute, and repeated
            // pushes would soon shove his real work out of the history.
            if (LOCATION* const medical = findLocation(ROOM_MEDICAL))
                pushAssignment(ASSIGN_MEDIBAY, medical->getId());
        }
        return;
    }
    if (hungry() && (caps & ROOM_FOOD) == 0) {
        // A person fit enough and on duty works on hungry; he goes to eat once health falls below
        // 50 or ailment passes 50.
        if (health >= 50 && ailment <= 50 && !offDuty())
            return;
        if ((has_caps(destination, ROOM_FOOD) && offDuty()) || assignment == ASSIGN_MEDIBAY)
            return;
        if (LOCATION* const food = findLocation(ROOM_FOOD))
            pushAssignment(ASSIGN_OFF_DUTY, food->getId());
        return;
    }
    if (health < 15 && assignment != ASSIGN_MEDIBAY) {
        if (!has_caps(destination, ROOM_MEDICAL)) {
            if (LOCATION* const medical = findLocation(ROOM_MEDICAL)) {
                if (has_caps(medical, ROOM_USABLE))
                    pushAssignment(ASSIGN_MEDIBAY, medical->getId());
                return;
            }
        }
        // Reached when no medical room was found, or when he is already heading for one under
        // another assignment.
        seekRest();
        return;
    }
    if (ailment > 85) {
        seekRest();
        return;
    }
    // Returning waits until he stands at his destination. Orders given for an evacuation and
    // combat preparation are left alone.
    if (locationId == destinationId && previousAssignment != -1 && (flags & PERSON_TEMP_ASSIGNED) == 0 &&
        assignment != ASSIGN_PREP_FOR_COMBAT) {
        // The gap between leaving at under 15 and returning at 90 keeps him from shuttling back
        // and forth around a single limit.
        if (health >= 90 && ailment <= 10)
            popAssignment();
        else if (offDuty() && !has_caps(destination, ROOM_REST))
            setAssignment(ASSIGN_OFF_DUTY);
    }
}

void PERSON_CLASS::seekRest()
{
    // Already on his way to rest: another push would only use up the history.
    if (has_caps(destination, ROOM_REST) && offDuty())
        return;
    LOCATION* const rest = findLocation(ROOM_REST);
    if (has_caps(rest, ROOM_USABLE))
        pushAssignment(ASSIGN_OFF_DUTY, rest->getId());
}

void PERSON_CLASS::tireOutside()
{
    // Ailment weighs more than it does in a room: at ailment 60 and a roll of 5, t is 5 + 20 - 15
    // = 10, against 13 indoors.
    const int t = person_roll(10) + 20 - ailment / 4;
    if (strain >= t) {
        addAilment(1);
        strain = add_saturated(strain, -t);
    }
}

void PERSON_CLASS::exhaust()
{
    if (ailment < 100)
        return;
    ailment = 100;
    // Runs before recover(), so at full ailment vitality is burned at 10 per health point lost
    // before it can heal him.
    if (vitality >= 10) {
        addHealth(-1);
        vitality = static_cast<uint8_t>(vitality - 10);
    }
}

void PERSON_CLASS::recover()
{
    // With a roll of 4 the price is 14: vitality 16 buys one health point and leaves 2.
    const int t = person_roll(10) + 10;
    if (vitality >= t) {
        addHealth(1);
        vitality = static_cast<uint8_t>(vitality - t);
    }
}

// ---- Walking ----

void PERSON_CLASS::setLocation(LOCATION* room)
{
    // Someone already in a room is refused, since adding him here would leave him in two occupant
    // lists.
    if (location != nullptr || room == nullptr)
        return;
    room->addOccupant(this);
    destination = room;
    destinationId = room->getId();
}

void PERSON_CLASS::setDestination(int16_t roomId)
{
    blockedSteps = -1;
    if (location == nullptr)
        return;
    // With -1 the present id is looked up again from the current room, which also renews the
    // destination pointer.
    const int16_t wanted = roomId == -1 ? destinationId : roomId;
    LOCATION* const found = location->findRoom(wanted);
    destination = found != nullptr ? found : location;
    destinationId = destination->getId();
}

void PERSON_CLASS::walkStep()
{
    if (location != nullptr && location != destination && destination != nullptr) {
        LOCATION* const next = location->nextHop(destinationId);
        // No route is not a refused step, so blockedSteps stays unchanged.
        if (next == nullptr)
            return;
        if (canUse(next)) {
            // Leave first, then enter: addOccupant() writes location, which is needed here to
            // reach the old room.
            location->removeOccupant(this);
            next->addOccupant(this);
            blockedSteps = -1;
        } else if (++blockedSteps >= blocked_steps_to_give_up) {
            // Making his own room the destination ends the walk and resets the count, so the next
            // call goes on to the arrival part.
            setDestination(locationId);
        }
        return;
    }
    if (assignment != ASSIGN_ON_STATION)
        return;
    if (personId == speaker_comms)
        report_by_officer_once(speaker_comms, 200);
    else if (personId == speaker_navigation)
        report_by_officer_once(speaker_navigation, 183);
}

void PERSON_CLASS::moveStep()
{
    if (isActive() && location != nullptr && location->conditionValue() == person_evacuate_condition)
        walkStep();
}

void PERSON_CLASS::flee()
{
    if (location == nullptr)
        return;
    LOCATION* const better = location->bestNeighbour();
    if (better == nullptr)
        return;
    // The destination is left as it was, so a person who was walking carries on from the new room.
    location->removeOccupant(this);
    better->addOccupant(this);
}

// ---- The assignment history ----

void PERSON_CLASS::pushAssignment(int16_t code, int16_t roomId)
{
    // Shifted oldest first, or a code would be copied twice. On station, then medibay, then off
    // duty leaves 744, 860 and 0x7FFF; a further push drops 744.
    olderAssignment = previousAssignment;
    previousAssignment = assignment;
    assignment = code;
    setDestination(roomId);
}

void PERSON_CLASS::popAssignment()
{
    // With nothing to go back to, the person goes off duty.
    if (previousAssignment == -1) {
        setAssignment(ASSIGN_OFF_DUTY);
        return;
    }
    const int16_t previous = previousAssignment;
    previousAssignment = olderAssignment;
    olderAssignment = -1;
    setAssignment(previous);
}

void PERSON_CLASS::cancelAssignment(int16_t code)
{
    // The history is purged before the current code is popped, so the pop cannot bring the same
    // code back.
    if (code == olderAssignment)
        olderAssignment = -1;
    if (code == previousAssignment) {
        previousAssignment = olderAssignment;
        olderAssignment = -1;
    }
    if (code == assignment)
        popAssignment();
}
