/*
 * Runs one crew member at a time through ticks, damage, walking, assignments and status display,
 * and checks the public fields afterwards. A test first builds its rooms and links with the
 * fixture's helpers, then places a person by crew id and, where needed, by room. The rooms must
 * stand before a destination is set, because the route is judged at that moment. Where the outcome
 * may depend on chance, the generator is seeded first so that a run repeats.
 */
#include "ship/person.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/random.h"
#include "ship/crew_classes.h"
#include "support/crew_fixture.h"

namespace {

// The base rules run through a class that changes none of them.
using BasePerson = FLIGHT_ENGINEER_CLASS;

class PersonTest : public CrewFixture {};

TEST_F(PersonTest, AHealPoolFlowsFiveAtATimeAndEmpties)
{
    BasePerson& p = person<BasePerson>(40);
    p.health = 50;
    // The pool of 12 is paid out as 5, 5 and 2: 50 becomes 55, 60 and 62, and the last payment is
    // only what is left.
    p.setHealAmount(12);
    // Out of any room and with vitality below ten, healing is the only change to health.
    for (const int expected : {55, 60, 62}) {
        p.tick();
        EXPECT_EQ(p.health, expected);
    }
    EXPECT_EQ(p.healAmount, 0);
}

TEST_F(PersonTest, AFullPoolAtFullHealthIsLost)
{
    BasePerson& p = person<BasePerson>(40);
    p.setHealAmount(30);
    // A single tick drops the whole 30, not just five, so a healthy person cannot carry a reserve
    // into a later injury.
    p.tick();
    EXPECT_EQ(p.health, 100);
    EXPECT_EQ(p.healAmount, 0);
}

TEST_F(PersonTest, DamageLowersHealthAndWearsTheBadlyHurt)
{
    struct Case {
        int health;
        int ailment;
        int amount;
        int health_after;
        int ailment_after;
        bool dead;
    };
    // With 40 health left the ailment rises by the damage, 30; with 60 left it does not move. A
    // death sets it to 100 whatever the hit was.
    const Case cases[] = {
        {70, 0, 30, 40, 30, false},
        {90, 0, 30, 60, 0, false},
        {40, 0, 40, 0, 100, true},
        {100, 0, 255, 0, 100, true},
        // Ailment 90 plus 60 no longer wraps a signed byte: it stops at 100.
        {70, 90, 60, 10, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.amount << " at ailment " << c.ailment);
        // The person is made anew for each case; the last case expects no dead flag although two
        // cases before it ended in death.
        BasePerson& p = person<BasePerson>(40);
        p.health = static_cast<int8_t>(c.health);
        p.ailment = static_cast<int8_t>(c.ailment);
        // The amount is an unsigned byte, so 255 is the largest hit there is. Health is signed and
        // has to stop at 0, not at 100 - 255.
        p.takeDamage(static_cast<uint8_t>(c.amount));
        EXPECT_EQ(p.health, c.health_after);
        EXPECT_EQ(p.ailment, c.ailment_after);
        EXPECT_EQ((p.flags & PERSON_DEAD) != 0, c.dead);
    }
}

TEST_F(PersonTest, AStarvingPersonStaysHungry)
{
    BasePerson& p = person<BasePerson>(40);
    // Hunger starts at the top of its 16 bits, where one unchecked addition would wrap to about 0
    // and make the starving person look fed.
    p.hunger = std::numeric_limits<uint16_t>::max();
    game_srand(7);
    for (int i = 0; i < 20; ++i)
        p.tick();
    EXPECT_GE(p.hungerPercent(), 100);
}

TEST_F(PersonTest, TheDeadKeepTheirDestinationOutsideAnyRoomAndAreLeftAlone)
{
    chain({1, 2});
    BasePerson& p = person<BasePerson>(40, 1);
    p.setDestination(2);
    p.setHealAmount(20);
    // Dying takes the person off the room's occupant list and clears the location, but leaves the
    // destination id as it was.
    p.die();
    EXPECT_EQ(p.getLocation(), nullptr);
    EXPECT_EQ(p.getCurrentLocationId(), -1);
    EXPECT_EQ(p.destinationId, 2);
    EXPECT_EQ(at(1).occupantCount(), 0);
    // A tick must pass over the dead: otherwise the pool of 20 would pay out and raise health
    // above 0.
    p.tick();
    EXPECT_EQ(p.health, 0);
    EXPECT_EQ(p.healAmount, 20);
    EXPECT_STREQ(p.statusWord(), "DEAD");
}

TEST_F(PersonTest, AWalkerTakesTheWayAlongTheExits)
{
    chain({1, 2, 3, 4});
    BasePerson& p = person<BasePerson>(40, 1);
    p.setDestination(4);
    // Three steps cover the three exits from room 1 to room 4; the fourth shows that an arrived
    // walker stays put.
    for (const int expected : {2, 3, 4, 4}) {
        p.walkStep();
        EXPECT_EQ(p.getCurrentLocationId(), expected);
    }
}

TEST_F(PersonTest, TheEleventhRefusedStepEndsTheWalk)
{
    room(1);
    room(2, 0, 0);  // never has space
    room(3);
    // Room 2 is the only way from 1 to 3, so each step is refused and no detour can hide the
    // count.
    link(at(1), at(2));
    link(at(2), at(3));
    BasePerson& p = person<BasePerson>(40, 1);
    p.setDestination(3);
    for (int i = 0; i < 10; ++i)
        p.walkStep();
    EXPECT_EQ(p.destinationId, 3);
    // Ten refusals are borne with the destination unchanged. The eleventh ends the walk by making
    // the walker's own room the destination.
    p.walkStep();
    EXPECT_EQ(p.destinationId, 1);
    EXPECT_EQ(p.getCurrentLocationId(), 1);
}

TEST_F(PersonTest, AnUnreachableDestinationIsTheWalkersOwnRoom)
{
    chain({1, 2});
    // Room 9 exists but has no link, so the lookup succeeds and only the search for a way fails.
    room(9);
    BasePerson& p = person<BasePerson>(40, 1);
    p.setDestination(9);
    EXPECT_EQ(p.destinationId, 1);
}

TEST_F(PersonTest, OnlyRoomsWithSpaceAndAWorkingKeySystemCanBeUsed)
{
    BasePerson& p = person<BasePerson>(40);
    EXPECT_FALSE(p.canUse(nullptr));
    EXPECT_TRUE(p.canUse(&room(1)));
    EXPECT_FALSE(p.canUse(&room(2, 0, 0)));
    // A key system the room does not hold counts as wrecked.
    LOCATION& wrecked = room(3);
    wrecked.keySystemId = 7;
    EXPECT_FALSE(p.canUse(&wrecked));
}

TEST_F(PersonTest, TheHistoryStacksAndUnwinds)
{
    chain({1, 2, 17});
    BasePerson& p = person<BasePerson>(40, 1);
    p.setAssignment(ASSIGN_ON_STATION);
    p.pushAssignment(ASSIGN_MEDIBAY, 17);
    // Each push moves the current assignment one place down the history and takes the second
    // argument as the new destination.
    p.pushAssignment(ASSIGN_OFF_DUTY, 2);
    EXPECT_EQ(p.getAssignment(), ASSIGN_OFF_DUTY);
    EXPECT_EQ(p.prevAssignment(), ASSIGN_MEDIBAY);
    EXPECT_EQ(p.prevAssignment2(), ASSIGN_ON_STATION);
    EXPECT_EQ(p.destinationId, 2);

    // Cancelling an entry in the middle closes the gap: the older one moves up and the place it
    // leaves reads -1.
    p.cancelAssignment(ASSIGN_MEDIBAY);
    EXPECT_EQ(p.prevAssignment(), ASSIGN_ON_STATION);
    EXPECT_EQ(p.prevAssignment2(), -1);

    p.popAssignment();
    EXPECT_EQ(p.getAssignment(), ASSIGN_ON_STATION);
    EXPECT_EQ(p.prevAssignment(), -1);
    // With no history left, cancelling the current assignment falls back to off duty.
    p.cancelAssignment(ASSIGN_ON_STATION);
    EXPECT_EQ(p.getAssignment(), ASSIGN_OFF_DUTY);
}

TEST_F(PersonTest, AnInfectedPersonIsCuredInTheMedibayOrSentThere)
{
    room(1);
    room(room_medibay, ROOM_MEDICAL);
    link(at(1), at(room_medibay));
    BasePerson& elsewhere = person<BasePerson>(40, 1);
    elsewhere.setAssignment(ASSIGN_ON_STATION);
    elsewhere.setFlags(PERSON_INFECTED);
    elsewhere.tick();
    EXPECT_EQ(elsewhere.getAssignment(), ASSIGN_MEDIBAY);
    EXPECT_EQ(elsewhere.prevAssignment(), ASSIGN_ON_STATION);
    EXPECT_EQ(elsewhere.destinationId, room_medibay);

    BasePerson& patient = person<BasePerson>(41, room_medibay);
    patient.setAssignment(ASSIGN_MEDIBAY);
    patient.setFlags(PERSON_INFECTED);
    game_srand(3);
    // The limit of 200 ticks makes a cure that does not come fail at the check below and not hang
    // the run.
    for (int ticks = 0; ticks < 200 && (patient.flags & PERSON_INFECTED) != 0; ++ticks)
        patient.tick();
    EXPECT_EQ(patient.flags & PERSON_INFECTED, 0);
    EXPECT_EQ(patient.getCurrentLocationId(), room_medibay);
}

TEST_F(PersonTest, StatusWordsFollowTheFlagsInOrder)
{
    struct Case {
        int16_t flags;
        const char* word;
    };
    // The order shows in the combinations: radiation hides infection unless the person is also
    // ready, and suspended cloning hides death.
    const Case cases[] = {
        {PERSON_ACTIVE | PERSON_INFECTED | PERSON_RADIATED | PERSON_READY, "RA/IN/RD"},
        {PERSON_ACTIVE | PERSON_RADIATED | PERSON_READY, "RAD/RDY"},
        {PERSON_ACTIVE | PERSON_RADIATED | PERSON_INFECTED, "RADIATED"},
        {PERSON_ACTIVE | PERSON_INFECTED | PERSON_READY, "INF/RDY"},
        {PERSON_DEAD | PERSON_CLONING_SUSPENDED, "CLONING"},
        {PERSON_ACTIVE, "ACTIVE"},
        {PERSON_DEAD, "DEAD"},
        {PERSON_EMPTY, "VACANT"},
    };
    BasePerson& p = person<BasePerson>(40);
    for (const Case& c : cases) {
        p.flags = c.flags;
        EXPECT_STREQ(p.statusWord(), c.word) << c.flags;
    }
}

TEST_F(PersonTest, TheOverallColourIsTheFirstThatIsNotGreen)
{
    BasePerson& p = person<BasePerson>(40);
    p.assignment = ASSIGN_OFF_DUTY;
    EXPECT_EQ(p.overallColour(), 0xFF55FF55u);
    // Each step adds a condition and keeps the earlier ones, so the new colour also proves
    // precedence: health over ailment, ailment over assignment. Vacating overrides them all.
    p.assignment = ASSIGN_ON_STATION;
    EXPECT_EQ(p.overallColour(), 0xFF55FFFFu);
    p.ailment = 50;
    EXPECT_EQ(p.overallColour(), 0xFFFFFF00u);
    p.health = 10;
    EXPECT_EQ(p.overallColour(), 0xFFFF0000u);
    p.vacate();
    EXPECT_EQ(p.overallColour(), 0xFFAAAAAAu);
}

TEST_F(PersonTest, StationOfficersReportOnceWhenTheyArrive)
{
    chain({1, room_bridge});
    COMMS_OFFICER_CLASS& comms = officer<COMMS_OFFICER_CLASS>(speaker_comms, 1);
    comms.setAssignment(ASSIGN_ON_STATION);
    comms.walkStep();
    EXPECT_FALSE(record_->reportGiven(200, 0, 0));
    // The first step covers the single exit to the bridge; the report comes with the step after
    // it.
    comms.walkStep();
    EXPECT_TRUE(record_->reportGiven(200, 0, 0));
}

TEST_F(PersonTest, AnEvacuationStepOnlyComesInTheShipWhileItEvacuates)
{
    chain({1, 2});
    BasePerson& p = person<BasePerson>(40, 1);
    p.setDestination(2);
    // The destination is the same for both calls, so the ship's condition alone decides whether
    // the step is taken.
    record_->condition = 3;
    p.moveStep();
    EXPECT_EQ(p.getCurrentLocationId(), 1);
    record_->condition = person_evacuate_condition;
    p.moveStep();
    EXPECT_EQ(p.getCurrentLocationId(), 2);
}

}  // namespace
