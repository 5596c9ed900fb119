/*
 * Puts single crew members into a few linked rooms, gives them an order and drives them until its
 * effect shows. Orders go in through setAssignment; tick then lets the person act and walkStep
 * moves him toward his destination, so tests with walking need both. Cloning and preparation are
 * steered by numbered events to onEvent instead. Results are read from the person, the rooms and
 * the queue of reports, which fills only if the officer concerned is on the ship.
 */
#include "ship/crew_classes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/random.h"
#include "ship/reports.h"
#include "support/crew_fixture.h"
#include "support/random_draws.h"

namespace {

class CrewClassesTest : public CrewFixture {
protected:
    // How many queued reports carry the message id.
    int queued(int16_t message)
    {
        int count = 0;
        for (record_->commList.rewind(); !record_->commList.atEnd(); record_->commList.next())
            count += record_->commList.current()->messageId == message ? 1 : 0;
        return count;
    }
};

// Event 2 starts the cloning and each event 5 is one step, which returns 1 only when the person is
// done. The clone falls back to his base skill, so the 90 is lost, but he keeps his inventory. He
// is alive and bound for the medibay, yet in no room so far.
TEST_F(CrewClassesTest, CloningRevivesADeadOfficerAfterFourteenSteps)
{
    TACTICAL_OFFICER_CLASS& o = person<TACTICAL_OFFICER_CLASS>(8);
    o.recruit(8);
    o.skill = 90;
    o.inventory[400] = 3;
    o.die();
    o.onEvent(2);
    EXPECT_STREQ(o.statusWord(), "CLONING");
    for (int step = 1; step < 14; ++step)
        ASSERT_EQ(o.onEvent(5), 0) << step;
    EXPECT_EQ(o.onEvent(5), 1);
    EXPECT_EQ(o.skill, o.baseSkill);
    EXPECT_EQ(o.inventory[400], 3);
    EXPECT_EQ(o.getAssignment(), ASSIGN_MEDIBAY);
    EXPECT_TRUE(o.isActive());
    EXPECT_EQ(o.getLocation(), nullptr);
}

// Event 3 pauses and event 4 resumes. The twenty steps in between must not count, so the full
// fourteen are still needed afterwards.
TEST_F(CrewClassesTest, PausedCloningMakesNoProgress)
{
    NIGHTWING_CLASS& pilot = person<NIGHTWING_CLASS>(10);
    pilot.recruit(10);
    pilot.ratingDF = 100;
    pilot.die();
    pilot.onEvent(2);
    pilot.onEvent(3);
    for (int step = 0; step < 20; ++step)
        EXPECT_EQ(pilot.onEvent(5), 0);
    EXPECT_EQ(pilot.health, 0);
    pilot.onEvent(4);
    // Starts at one because the loop counts only the steps that return 0; the final step ends it
    // uncounted. Thirteen zeros and the last step make 14.
    int steps = 1;
    while (pilot.onEvent(5) == 0)
        ++steps;
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(pilot.ratingDF, pilot.baseDF);
}

// Room 61 is the cockpit of fighter 2, so the unfit man is still sent there. The message id is
// built from the person, 335 + 9 = 344, and repeating the order must not queue it again.
TEST_F(CrewClassesTest, AnUnfitCopilotIsReportedOnceByTheMedicalOfficer)
{
    chain({room_medibay, 32, 61});
    officer<MEDICAL_OFFICER_CLASS>(speaker_medical, room_medibay);
    SCORPION_CLASS& pilot = person<SCORPION_CLASS>(9, 32);
    pilot.ailment = 30;
    pilot.health = 70;
    pilot.setAssignment(ASSIGN_FC_COPILOT + 2);
    EXPECT_EQ(pilot.destinationId, 61);
    pilot.setAssignment(ASSIGN_FC_COPILOT + 2);
    EXPECT_EQ(queued(335 + 9), 1);
}

// Both values start high and the player holds a copilot's seat, so every tick has to set them back
// to zero and not merely stop them from rising.
TEST_F(CrewClassesTest, ThePlayersPersonNeverTiresOrHungers)
{
    ALTER_EGO_CLASS& me = person<ALTER_EGO_CLASS>(0);
    me.recruit(0);
    me.hunger = 5000;
    me.ailment = 80;
    me.setAssignment(ASSIGN_FC_COPILOT);
    game_srand(11);
    for (int i = 0; i < 10; ++i) {
        me.tick();
        EXPECT_EQ(me.ailment, 0);
        EXPECT_EQ(me.hunger, 0);
    }
}

// The first tick starts the count at 15 and the next fifteen run it down, so he is ready on the
// sixteenth. Only then does he take one of the five sets of gear, and his assignment changes
// without a new order.
TEST_F(CrewClassesTest, AMarineOrderedToPrepareStandsFifteenTicksInTheBay)
{
    deployment_bay(5);
    MARINE1_CLASS& m = person<MARINE1_CLASS>(77, room_troop_deployment_bay);
    m.setAssignment(ASSIGN_PREP_FOR_COMBAT);
    for (int i = 0; i < 15; ++i) {
        m.tick();
        ASSERT_EQ(m.flags & PERSON_READY, 0) << i;
    }
    m.tick();
    EXPECT_NE(m.flags & PERSON_READY, 0);
    EXPECT_EQ(m.rations, 1);
    EXPECT_EQ(gear_, 4);
    EXPECT_EQ(m.getAssignment(), ASSIGN_READY_TO_DEPLOY);
}

TEST_F(CrewClassesTest, HurryingTheBayShortensThePreparation)
{
    deployment_bay(5);
    MARINE2_CLASS& m = person<MARINE2_CLASS>(78, room_troop_deployment_bay);
    m.setAssignment(ASSIGN_PREP_FOR_COMBAT);
    m.tick();
    // Event 1 asks for the time left without using any up. Event 7 takes four ticks off it, from
    // 15 to 11.
    EXPECT_EQ(m.onEvent(1), 15);
    m.onEvent(7);
    EXPECT_EQ(m.onEvent(1), 11);
    EXPECT_TRUE(m.isPreparing());
}

// Going off duty with his gear on sends him to the deployment bay before his quarters. Operations
// is linked directly to the bay, so a single walkStep gets him there, and the tick after it hands
// the gear in and sets the new destination.
TEST_F(CrewClassesTest, AReadyMarineOffDutyHandsHisGearBackAndKeepsHisHistory)
{
    chain({room_operations, room_troop_quarters});
    deployment_bay(0);
    link(at(room_operations), at(room_troop_deployment_bay));
    MARINE4_CLASS& m = person<MARINE4_CLASS>(80, room_operations);
    m.setFlags(PERSON_READY);
    m.rations = 1;
    m.setAssignment(ASSIGN_ON_STATION);
    m.pushAssignment(ASSIGN_READY_TO_DEPLOY, room_operations);
    m.setAssignment(ASSIGN_OFF_DUTY);
    m.tick();
    EXPECT_EQ(m.destinationId, room_troop_deployment_bay);
    m.walkStep();
    m.tick();
    EXPECT_EQ(m.flags & PERSON_READY, 0);
    EXPECT_EQ(m.rations, 0);
    EXPECT_EQ(gear_, 1);
    EXPECT_EQ(m.destinationId, room_troop_quarters);
    // The stop at the bay must not show up in his history, which still reads ON_STATION.
    EXPECT_EQ(m.prevAssignment(), ASSIGN_ON_STATION);
}

TEST_F(CrewClassesTest, AFightRaisesTheAlertOfTheRoomsDeck)
{
    struct Case {
        int16_t room;
        int deck;
    };
    // Room 12 belongs to the first deck, 13 to the second.
    const Case cases[] = {{1, 0}, {12, 0}, {13, 1}, {21, 1}, {22, 2}, {49, 2}, {50, 3}, {58, 3}, {60, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        room(c.room);
        // All cases share one record, so the alert of the previous case has to go, or its deck
        // would still be raised.
        std::memset(record_->intruderAlert, 0, sizeof record_->intruderAlert);
        MARINE1_CLASS& m = person<MARINE1_CLASS>(79, c.room);
        INTRUDER_CLASS& intruder = person<INTRUDER_CLASS>(200, c.room);
        intruder.assignment = ASSIGN_ESCAPED;
        m.fightIntruders();
        for (int deck = 0; deck < 4; ++deck)
            EXPECT_EQ(record_->intruderAlert[deck] != 0, deck == c.deck) << deck;
    }
}

// Three rounds are fought in the same room, yet message 303 is queued once. The combat officer
// stands in another room, so he need not see the fight to report it.
TEST_F(CrewClassesTest, TheFirstFightOnADeckIsReportedOnce)
{
    room(3);
    room(room_operations);
    officer<COMBAT_OFFICER_CLASS>(speaker_combat, room_operations);
    MARINE1_CLASS& m = person<MARINE1_CLASS>(79, 3);
    INTRUDER_CLASS& first = person<INTRUDER_CLASS>(200, 3);
    INTRUDER_CLASS& second = person<INTRUDER_CLASS>(201, 3);
    first.assignment = ASSIGN_ESCAPED;
    second.assignment = ASSIGN_ESCAPED;
    game_srand(5);
    for (int i = 0; i < 3; ++i) {
        // Either intruder may be hit, so the check adds up their health.
        const int before = first.health + second.health;
        // A draw at the very top hits nobody; any other hits one intruder.
        if (m.fightIntruders()) {
            EXPECT_LT(first.health + second.health, before);
        }
    }
    EXPECT_EQ(queued(303), 1);
}

// All three need treatment equally. The test counts those with a heal amount and does not expect a
// certain patient.
TEST_F(CrewClassesTest, AMedicTreatsOneInjuredPersonATick)
{
    room(room_medibay, ROOM_MEDICAL);
    MEDIC_CLASS& medic = person<MEDIC_CLASS>(57, room_medibay);
    medic.setAssignment(ASSIGN_ON_STATION);
    PERSON_CLASS* injured[] = {&person<FLIGHT_ENGINEER_CLASS>(37, room_medibay),
                               &person<FLIGHT_ENGINEER_CLASS>(38, room_medibay),
                               &person<FLIGHT_ENGINEER_CLASS>(39, room_medibay)};
    for (PERSON_CLASS* p : injured)
        p->health = 40;
    game_srand(9);
    medic.tick();
    int treated = 0;
    for (PERSON_CLASS* p : injured)
        treated += p->healAmount > 0 ? 1 : 0;
    EXPECT_EQ(treated, 1);
}

TEST_F(CrewClassesTest, EmptyPostsEndDeadAndUnreal)
{
    // Each maker fills its post through the call that class offers. The wrapper turns the results
    // into base pointers, so one loop can check them all.
    const std::function<std::unique_ptr<PERSON_CLASS>()> empties[] = {
        [] { auto p = std::make_unique<EMPTY_OFFICER_CLASS>(); p->recruit(2); return p; },
        [] { auto p = std::make_unique<EMPTY_PILOT_CLASS>(); p->recruit(12); return p; },
        [] { auto p = std::make_unique<EMPTY_SYSTEM_ENGINEER_CLASS>(); p->recruit(20); return p; },
        [] { auto p = std::make_unique<EMPTY_FLIGHT_ENGINEER_CLASS>(); p->recruit(40); return p; },
        [] { auto p = std::make_unique<EMPTY_MEDIC_CLASS>(); p->recruit(60); return p; },
        [] { auto p = std::make_unique<EMPTY_MARINE_CLASS>(); p->reset(90); return p; },
        [] { auto p = std::make_unique<EMPTY_GUEST_CLASS>(); p->setName(120, "Ann"); return p; },
        [] { auto p = std::make_unique<EMPTY_PRISONER_CLASS>(); p->recruitEmpty(160); return p; },
    };
    for (const auto& make : empties) {
        const std::unique_ptr<PERSON_CLASS> p = make();
        SCOPED_TRACE(p->personId);
        EXPECT_STREQ(p->statusWord(), "DEAD");
        EXPECT_FALSE(p->isReal());
        // An empty post must ignore healing, or it could come back to life from DEAD.
        p->setHealAmount(9);
        EXPECT_EQ(p->healAmount, 0);
    }
}

TEST_F(CrewClassesTest, GuestNamesAreCutToNineteenCharactersAndClearedWhenTheyLeave)
{
    room(room_guest_quarters);
    GUEST_CLASS& guest = person<GUEST_CLASS>(117);
    guest.setName(117, "Ambassador Theodora Vance");
    EXPECT_EQ(std::string(guest.name), "Ambassador Theodora");
    EXPECT_EQ(std::strlen(guest.name), 19u);
    EXPECT_STREQ(guest.nameBuffer(), guest.name);
    EXPECT_GE(guest.skill, 35);
    guest.setLocation(&at(room_guest_quarters));
    // Leaving has to take the guest out of the room as well as wipe the name, or the room would go
    // on counting an occupant.
    guest.clear();
    EXPECT_STREQ(guest.name, "- - -");
    EXPECT_STREQ(guest.statusWord(), "VACANT");
    EXPECT_EQ(at(room_guest_quarters).occupantCount(), 0);
}

// For guests and prisoners getFlags works out hostility from the current assignment, so it comes
// and goes with ASSIGN_ESCAPED. The intruder is hostile without being given any assignment.
TEST_F(CrewClassesTest, GuestsAndPrisonersAreHostileOnlyWhileEscaped)
{
    GUEST_CLASS& guest = person<GUEST_CLASS>(117);
    PRISONER_CLASS& prisoner = person<PRISONER_CLASS>(157);
    INTRUDER_CLASS& intruder = person<INTRUDER_CLASS>(197);
    for (PERSON_CLASS* p : {static_cast<PERSON_CLASS*>(&guest), static_cast<PERSON_CLASS*>(&prisoner)}) {
        p->assignment = ASSIGN_OFF_DUTY;
        EXPECT_EQ(p->getFlags() & PERSON_HOSTILE, 0);
        p->assignment = ASSIGN_ESCAPED;
        EXPECT_NE(p->getFlags() & PERSON_HOSTILE, 0);
    }
    EXPECT_NE(intruder.getFlags() & PERSON_HOSTILE, 0);
}

// The lock is a ship system standing in the hold. At health 0 it no longer keeps anyone in, and
// the prisoner's next tick turns him into an escapee and queues report 299.
TEST_F(CrewClassesTest, PrisonersWalkOutOfAHoldWhoseLockIsWrecked)
{
    room(room_operations);
    LOCATION& hold = room(room_detention_hold);
    ship_system lock{};
    ship_system_init(lock, 9, 9);
    lock.health = 0;
    hold.addSystem(&lock);
    officer<COMBAT_OFFICER_CLASS>(speaker_combat, room_operations);
    PRISONER_CLASS& prisoner = person<PRISONER_CLASS>(157, room_detention_hold);
    prisoner.setAssignment(ASSIGN_OFF_DUTY);
    prisoner.tick();
    EXPECT_EQ(prisoner.getAssignment(), ASSIGN_ESCAPED);
    EXPECT_EQ(queued(299), 1);
}

// The hub itself is contaminated too. Room 3 is clean, so the engineer has to search beyond a
// clean room to find room 4, where he ends up. He passes through all of it without being
// irradiated.
TEST_F(CrewClassesTest, AnEngineerDecontaminatesEveryReachableRoomFromTheHub)
{
    // Deck hub 1 with contaminated rooms 2 and 4 beyond it.
    chain({1, 2, 3, 4});
    for (const int16_t id : {1, 2, 4})
        at(id).setCaps(ROOM_CONTAMINATED);
    SYSTEM_ENGINEER_CLASS& engineer = person<SYSTEM_ENGINEER_CLASS>(17, 1);
    engineer.setAssignment(ASSIGN_DECK_DECON);
    game_srand(4);
    for (int i = 0; i < 12; ++i) {
        engineer.tick();
        engineer.walkStep();
    }
    for (const int16_t id : {1, 2, 3, 4})
        EXPECT_EQ(at(id).capabilities() & ROOM_CONTAMINATED, 0) << id;
    EXPECT_EQ(engineer.getCurrentLocationId(), 4);
    EXPECT_EQ(engineer.flags & PERSON_RADIATED, 0);
}

TEST_F(CrewClassesTest, KitsAreSetOnTopOfTheBasicItems)
{
    MARINE6_CLASS& m = person<MARINE6_CLASS>(100);
    // A leftover item that reset must remove, which shows that the kit replaces the old inventory
    // and is not added to it.
    m.inventory[5] = 9;
    m.reset(100);
    EXPECT_EQ(m.inventory[5], 0);
    EXPECT_EQ(m.inventory[96], 16);
    EXPECT_EQ(m.inventory[25], 4);
    EXPECT_EQ(m.marineType(), 6);

    SYSTEM_ENGINEER_CLASS& e = person<SYSTEM_ENGINEER_CLASS>(18);
    e.recruit(18);
    // The five parts are spread over twelve items, so only their sum is checked.
    int parts = 0;
    for (int item = 83; item <= 94; ++item)
        parts += e.inventory[item];
    EXPECT_EQ(parts, 5);
}

}  // namespace
