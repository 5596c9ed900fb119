/*
 * Checks the crew record from the outside: looking persons up by slot, reading their state and
 * texts, moving and killing them, and the marines' answer to intruders. Persons are stored by
 * position, but most calls take a slot id, and the two differ by ten from the flight engineers on.
 * The tests use CrewRecordKit to put persons and rooms into a record, call the record, then read
 * back assignments, room occupants and the reports given. The marine and captive groups have
 * fixtures of their own, which fix the slot ranges that their tests count over. Steps that draw at
 * random are checked by totals or seeded first.
 */
#include "ship/crew_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/nav_chart.h"
#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/repair_services.h"
#include "ship/status_texts.h"
#include "support/crew_record_kit.h"

namespace {

using test_support::CrewRecordKit;

// Positions 37-46 belong to the hidden engineers and have no slot. Slots 0-36 equal their
// positions, and from 37 on the position is the slot plus 10, so slot 37 is position 47 and the
// last slot, 236, is position 246.
TEST(CrewTable, SlotIdsSkipTheHiddenEngineers)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    // Every position is filled, so a null answer below can come only from the slot being out of
    // range, not from a vacant place.
    for (int position = 0; position < crew_position_count; ++position)
        kit.place<SYSTEM_ENGINEER_CLASS>(position, static_cast<int16_t>(position), ASSIGN_OFF_DUTY, -1);
    struct Case {
        int slot;
        int position;
    };
    for (const Case c : {Case{0, 0}, {36, 36}, {37, 47}, {56, 66}, {236, 246}}) {
        EXPECT_EQ(record.crewMember(c.slot), record.crew[static_cast<size_t>(c.position)].get()) << c.slot;
        EXPECT_EQ(crew_position_of_slot(c.slot), c.position);
    }
    for (const int nobody : {-1, 237, crew_slot_nobody, 1000})
        EXPECT_EQ(record.crewMember(nobody), nullptr) << nobody;
}

// Slots can hold the nobody value, so readers must give a neutral answer and writers must do
// nothing. The calls between the reads have no result to check: they pass by not crashing and by
// leaving the career status at 0.
TEST(CrewTable, NobodyAnswersAsAnEmptyPlaceAndIsLeftAlone)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    EXPECT_EQ(record.personFlags(crew_slot_nobody), PERSON_EMPTY);
    EXPECT_EQ(record.personAssignment(crew_slot_nobody), ASSIGN_OFF_DUTY);
    EXPECT_EQ(record.personFlags(300), PERSON_EMPTY);
    record.assignPerson(crew_slot_nobody, ASSIGN_ON_STATION);
    record.setOffDuty(300);
    record.killPerson(-1);
    record.healPerson(-1);
    record.curePersonInfection(-1);
    EXPECT_EQ(record.personColour(crew_slot_nobody), 0u);
    EXPECT_STREQ(record.personStatusText(crew_slot_nobody), "- - - - -");
    EXPECT_STREQ(record.crewName(crew_slot_nobody), "");
    EXPECT_EQ(record.status, 0);
}

TEST(CrewTable, KillingThePlayerEndsTheCareer)
{
    CrewRecordKit kit;
    PERSON_CLASS& player = kit.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
    // A guest's id is above what a signed byte holds.
    PERSON_CLASS& guest = kit.place<GUEST_CLASS>(160, 150, ASSIGN_OFF_DUTY, 11);
    // The guest dies first, while status is still 0. Slot 150 would turn into -106 in a signed
    // byte, so this also shows that the id keeps its full width on the way to the person at
    // position 160.
    kit.record->killPerson(150);
    EXPECT_TRUE(guest.getFlags() & PERSON_DEAD);
    EXPECT_EQ(kit.record->status, 0) << "only the player's death ends the career";
    kit.record->killPerson(0);
    EXPECT_TRUE(player.getFlags() & PERSON_DEAD);
    // Death takes him out of room 3 as well as setting the flag, so his location is null
    // afterwards.
    EXPECT_EQ(player.getLocation(), nullptr);
    EXPECT_EQ(kit.record->status, 2);
}

// Two officers count because the player is one of them. The second medic is dead and drops out,
// leaving one.
TEST(CrewTable, CountsTakeActivePersonsOfEachGroup)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    kit.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
    kit.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_ON_STATION, 17);
    kit.place<MEDIC_CLASS>(67, 57, ASSIGN_OFF_DUTY, 17);
    kit.place<MEDIC_CLASS>(86, 76, ASSIGN_OFF_DUTY, 17).flags = PERSON_DEAD;
    // He carries slot 37, the same as the flight engineer below, but stands at position 40. The
    // engineers' count must stay 0 and the flight engineers' must stay 1, so the counts have to
    // leave the hidden positions out.
    kit.place<SYSTEM_ENGINEER_CLASS>(40, 37, ASSIGN_OFF_DUTY, -1);  // a hidden engineer
    kit.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_OFF_DUTY, 32);
    EXPECT_EQ(record.countOfficers(), 2);
    EXPECT_EQ(record.countMedics(), 1);
    EXPECT_EQ(record.countEngineers(), 0);
    EXPECT_EQ(record.countFlightEngineers(), 1);
    EXPECT_EQ(record.countMarines(), 0);
}

TEST(CrewTable, RepairsTakeTheChiefEngineersSkillOnlyWhileHeIsOnStation)
{
    // This call has to come before the kit exists, since the kit is what supplies the record. The
    // function answers -1 for a missing record, a missing chief and a chief off station alike, so
    // callers need just one test.
    EXPECT_EQ(chief_engineer_station_skill(), -1);  // no record
    CrewRecordKit kit;
    EXPECT_EQ(chief_engineer_station_skill(), -1);  // no chief engineer
    PERSON_CLASS& chief = kit.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, 30);
    chief.skill = 40;
    EXPECT_EQ(chief_engineer_station_skill(), 40);
    chief.assignment = ASSIGN_OFF_DUTY;
    EXPECT_EQ(chief_engineer_station_skill(), -1);
}

// Codes 0-736 are repair jobs: ship systems up to 64, then sixteen craft of each kind with 16, 12
// and 14 systems apiece. Code 320 is 65 + 15 * 16 + 15, the last system of FC16; 512 is 321 + 15 *
// 12 + 11, the last of SC16; 736 is 513 + 15 * 14 + 13, the last of OC16. The cases sit on the
// edges of these ranges and on the gaps between the later codes, which must read as unknown.
TEST(StatusTexts, AssignmentCodesReadAsTheirKeys)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {744, "PAPI_ONSTATION"},
        {745, "FC1 PAPI_PILOT"},
        {776, "FC16 PAPI_COPILOT"},
        {777, "FC1 PAPI_EVACPOD"},
        {808, "PAPI_READYING FC16"},
        {841, "PAPI_TRANSPORTER"},
        {842, "SC 1"},
        {858, "PAPI_SEARCHING"},
        {861, "PAPI_DETENTION"},
        {862, "PAPI_ESCAPED"},
        {878, "PAPI_HIJACKED SC16"},
        {880, "PAPI_READYTODEPLOY"},
        {882, "PAPI_EXTRACT"},
        {898, "OC 16"},
        {0, "PAPI_REPAIRSDECK1"},
        {12, "PAPI_REPAIRSDECK2"},
        {55, "PAPI_REPAIRSDECK3"},
        {56, "PAPI_REPAIRSDECK4"},
        {64, "PAPI_REPAIRSDECK4"},
        {738, "PAPI_REPAIRSDECK1"},
        {741, "PAPI_REPAIRSDECK4"},
        {65, "PAPI_REPAIRSON FC1"},
        {320, "PAPI_REPAIRSON FC16"},
        {321, "PAPI_REPAIRSON SC1"},
        {512, "PAPI_REPAIRSON SC16"},
        {513, "PAPI_REPAIRSON OC1"},
        {736, "PAPI_REPAIRSON OC16"},
        {737, "PAPI_STATUSUKNOWN"},
        {742, "PAPI_STATUSUKNOWN"},
        {743, "PAPI_STATUSUKNOWN"},
        {809, "PAPI_STATUSUKNOWN"},
        {840, "PAPI_STATUSUKNOWN"},
        {881, "PAPI_STATUSUKNOWN"},
        {899, "PAPI_STATUSUKNOWN"},
        {-1, "PAPI_STATUSUKNOWN"},
    };
    char text[status_text_size];
    for (const Case& c : cases) {
        assignment_text(text, sizeof text, c.code);
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

TEST(StatusTexts, PreparationCountsInTheCombatOfficersSteps)
{
    struct Case {
        int minutes;
        bool officer;
        const char* text;
    };
    // Zero minutes gives a text without a number. With the officer 7 minutes shrink to 2 and 5 to
    // 1, and the singular MIN follows the shrunken number, not the one passed in.
    const Case cases[] = {
        {0, true, "PAPI_PREPFORCOMBAT"},
        {7, false, "PAPI_READYIN 7 MINS"},
        {7, true, "PAPI_READYIN 2 MINS"},
        {1, false, "PAPI_READYIN 1 MIN"},
        {5, true, "PAPI_READYIN 1 MIN"},
    };
    char text[status_text_size];
    for (const Case& c : cases) {
        preparation_text(text, sizeof text, c.minutes, c.officer);
        EXPECT_STREQ(text, c.text) << c.minutes;
    }
}

TEST(StatusTexts, ThePersonsStateComesBeforeHisAssignment)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    kit.room(9).roomName = "PERSONNEL QTRS 1";
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, ASSIGN_OFF_DUTY, 9);
    // Off duty has no text of its own here: the name of the room he is in stands for it.
    EXPECT_STREQ(record.personStatusText(17), "PERSONNEL QTRS 1");

    // His assignment stays ASSIGN_MEDIBAY throughout and only the flags change, so each differing
    // text comes from the flags. The 40 given as his health is what the cloning text shows as its
    // percentage.
    PERSON_CLASS& cloned = kit.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_MEDIBAY, -1, 40);
    cloned.flags = PERSON_DEAD | PERSON_CLONING;
    EXPECT_STREQ(record.personStatusText(6), "40% PAPI_COMPLETE");
    cloned.flags = PERSON_DEAD | PERSON_CLONING_SUSPENDED;
    EXPECT_STREQ(record.personStatusText(6), "PAPI_SUSPENDED");
    // Dead without either cloning flag reads just like an empty post, even though the assignment
    // still says medibay.
    cloned.flags = PERSON_DEAD;
    EXPECT_STREQ(record.personStatusText(6), "- - - - -");
    cloned.flags = PERSON_ACTIVE;
    EXPECT_STREQ(record.personStatusText(6), "PAPI_MEDIBAY");
    cloned.flags = PERSON_EMPTY;
    EXPECT_STREQ(record.personStatusText(6), "- - - - -");
}

// Numbered groups count from 1 within the group: slot 56 is 56 - 37 + 1 = 20 and slot 236 is 236 -
// 197 + 1 = 40. The player's name comes from the record, and a guest's from the guest himself.
TEST(StatusTexts, NamesOfTheGroups)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    std::strcpy(record.name, "JOHN DOE");
    kit.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, ASSIGN_OFF_DUTY, -1);
    kit.place<FLIGHT_ENGINEER_CLASS>(66, 56, ASSIGN_OFF_DUTY, -1);
    kit.place<MARINE1_CLASS>(87, 77, ASSIGN_OFF_DUTY, -1);
    kit.place<INTRUDER_CLASS>(246, 236, ASSIGN_ESCAPED, -1);
    GUEST_CLASS& guest = kit.place<GUEST_CLASS>(127, 117, ASSIGN_OFF_DUTY, -1);
    std::strcpy(guest.name, "AMBASSADOR");
    EXPECT_STREQ(record.crewName(0), "JOHN DOE");
    EXPECT_STREQ(record.crewName(17), "PAPI_SE #1");
    EXPECT_STREQ(record.crewName(56), "PAPI_FE #20");
    EXPECT_STREQ(record.crewName(77), "PAPI_MARINE #1");
    EXPECT_STREQ(record.crewName(236), "PAPI_INTRUDER #40");
    EXPECT_STREQ(record.crewName(117), "AMBASSADOR");
}

// Fills all captive places with vacant persons: guests in slots 117-156, prisoners in 157-196,
// intruders in 197-236. The tests rely on this when they expect the first free slot of a group.
class CaptivesTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 40; ++i) {
            kit.place<GUEST_CLASS>(127 + i, static_cast<int16_t>(117 + i), ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
            kit.place<PRISONER_CLASS>(167 + i, static_cast<int16_t>(157 + i), ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
            kit.place<INTRUDER_CLASS>(207 + i, static_cast<int16_t>(197 + i), ASSIGN_OFF_DUTY, -1).flags = PERSON_EMPTY;
        }
    }

    // The chart root is global and one test builds it, so it is freed here before the next test
    // can read it.
    void TearDown() override { navdata_free(); }

    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
};

TEST_F(CaptivesTest, ACaptiveTakenOffTheShipIsAwayAtHisPlace)
{
    navdata_root = std::make_unique<NavdataNode>();
    navdata_root->insert("TERRA STATION", 1200);
    // 1200 names a place on the chart and not a room of the ship. The prisoner is therefore put in
    // room_planet, with the place kept in missionTarget, from which his status text looks up the
    // name.
    const int slot = record.addPrisoner(1200);
    ASSERT_EQ(slot, 157);
    PERSON_CLASS& prisoner = *record.crewMember(slot);
    EXPECT_EQ(prisoner.getAssignment(), ASSIGN_AWAY);
    EXPECT_EQ(prisoner.getCurrentLocationId(), room_planet);
    EXPECT_EQ(prisoner.missionTarget, 1200);
    EXPECT_STREQ(record.personStatusText(slot), "TERRA STATION");
    EXPECT_FALSE(record.isAboard(slot));

    // 1001 was never inserted in the chart, so the lookup finds no name and the text falls back to
    // SPACE.
    const int unknown = record.addPrisoner(1001);
    EXPECT_EQ(record.crewMember(unknown)->getAssignment(), ASSIGN_AWAY);
    EXPECT_STREQ(record.personStatusText(unknown), "SPACE");
}

TEST_F(CaptivesTest, PlacesGoToTheFirstEmptyThenTheFirstDeadAndRunOut)
{
    // With 197 taken and 199 dead, the first intruder passes over both and gets 198, the lowest
    // empty place.
    record.crewMember(197)->flags = PERSON_ACTIVE;
    record.crewMember(199)->flags = PERSON_DEAD;
    EXPECT_EQ(record.addIntruder(12), 198);  // empty before dead
    PERSON_CLASS& intruder = *record.crewMember(198);
    EXPECT_EQ(intruder.getAssignment(), ASSIGN_ESCAPED);
    EXPECT_EQ(intruder.getCurrentLocationId(), 12);
    EXPECT_TRUE(record.isAboard(198));
    // From here no place is empty: 197 and 198 are held and 200-236 become active. The next
    // intruder reuses dead 199, and the one after finds nothing and gets the nobody slot.
    for (int i = 200; i < 237; ++i)
        record.crewMember(i)->flags = PERSON_ACTIVE;
    EXPECT_EQ(record.addIntruder(12), 199);  // only the dead place is left
    EXPECT_EQ(record.addIntruder(12), crew_slot_nobody);
    EXPECT_EQ(kit.room(12).occupantCount(), 2);

    const int guest = record.addGuest("A NAME LONGER THAN NINETEEN", 15);
    ASSERT_EQ(guest, 117);
    // The name is cut to 19 characters, which here ends on the space after THAN.
    EXPECT_STREQ(record.crewName(guest), "A NAME LONGER THAN ");
    EXPECT_EQ(record.crewMember(guest)->getAssignment(), ASSIGN_OFF_DUTY);
    record.clearGuest(guest);
    EXPECT_STREQ(record.crewName(guest), "- - -");
    EXPECT_EQ(kit.room(15).occupantCount(), 0);
}

// Of the four intruders only the one in room 12 counts: the others are on the planet, in an
// unlinked room, or dead. Of the two prisoners only the escaped one counts, as being held is not
// being loose.
TEST_F(CaptivesTest, EscapedCaptivesAndIntrudersCountOnlyAboard)
{
    record.addIntruder(12);
    record.addIntruder(room_planet);     // off the ship
    record.addIntruder(0);               // room 0 is not linked to the bridge
    record.crewMember(record.addIntruder(30))->die();
    const int escaped = record.addPrisoner(19);
    record.crewMember(escaped)->assignment = ASSIGN_ESCAPED;
    record.addPrisoner(19);  // held
    EXPECT_EQ(record.countIntrudersAboard(), 1);
    EXPECT_EQ(record.countEscapedCaptives(), 1);
    record.vacateCaptive(escaped);
    EXPECT_EQ(record.countEscapedCaptives(), 0);
    // Vacating takes the escaped prisoner out of room 19, so only the held one is left there.
    EXPECT_EQ(kit.room(19).occupantCount(), 1);
}

// Room 5 takes one person and then refuses, and a refused move must leave him where he was, in
// room 4. The planet has a capacity of 0 and still accepts him, so its capacity is not consulted.
// An unknown room such as 500 is refused too.
TEST(CrewMoves, AFullRoomRefusesButThePlanetAlwaysTakesMore)
{
    CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    kit.room(5).capacity = 1;
    kit.room(room_planet).capacity = 0;
    PERSON_CLASS& a = kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, ASSIGN_OFF_DUTY, 4);
    PERSON_CLASS& b = kit.place<SYSTEM_ENGINEER_CLASS>(18, 18, ASSIGN_OFF_DUTY, 4);
    EXPECT_TRUE(record.movePerson(&a, 5));
    EXPECT_FALSE(record.movePerson(&b, 5));
    EXPECT_EQ(b.getCurrentLocationId(), 4);
    EXPECT_TRUE(record.movePerson(&b, room_planet));
    EXPECT_EQ(kit.room(4).occupantCount(), 0);
    EXPECT_FALSE(record.movePerson(&b, 500));
    record.putPersonInRoom(18, 5);  // no capacity test, and he leaves the planet
    EXPECT_EQ(kit.room(5).occupantCount(), 2);
    EXPECT_EQ(kit.room(room_planet).occupantCount(), 0);
}

// Places marines in room 10 at positions from 87, slots from 77. Each test fills all 40 places, so
// the counts by assignment cover the whole group.
class MarineWatchTest : public testing::Test {
protected:
    MARINE1_CLASS& marine(int i, int16_t assignment, int8_t health = 100)
    {
        return kit.place<MARINE1_CLASS>(87 + i, static_cast<int16_t>(77 + i), assignment, 10, health);
    }

    int countAssigned(int16_t code)
    {
        int n = 0;
        for (int i = 0; i < 40; ++i)
            n += kit.record->personAssignment(77 + i) == code ? 1 : 0;
        return n;
    }

    // He is marked escaped and stands in room 12, which is what makes him count as an intruder
    // aboard and starts the marines' search.
    void intruderAboard()
    {
        kit.place<INTRUDER_CLASS>(207, 197, ASSIGN_ESCAPED, 12);
    }

    CrewRecordKit kit;
};

// There are fewer fit marines than a full search party of five. All three go, nobody is left for
// the station, and the step must still end instead of looking on for more.
TEST_F(MarineWatchTest, ThreeFitMarinesAllSearchAndTheStepEnds)
{
    for (int i = 0; i < 3; ++i)
        marine(i, ASSIGN_OFF_DUTY);
    for (int i = 3; i < 40; ++i)
        marine(i, ASSIGN_OFF_DUTY, 50);  // unfit
    intruderAboard();
    // Marines are picked by random draws, so the seed is fixed to make the run repeatable. The
    // checks still use totals only.
    game_srand(3);
    kit.record->marineSecurityStep();
    EXPECT_EQ(countAssigned(ASSIGN_SEARCHING), 3);
    EXPECT_EQ(countAssigned(ASSIGN_ON_STATION), 0);
    EXPECT_EQ(kit.takeReports(), "300 301");
}

// The unfit searcher goes off duty, and five of the sixteen on station take up the search, leaving
// 16 - 5 = 11. That is above the ten wanted, so none of the rested marines is called and no
// surplus is sent away.
TEST_F(MarineWatchTest, UnfitSearchersAreRelievedAndTenStayOnStation)
{
    marine(0, ASSIGN_SEARCHING, 60);  // unfit
    for (int i = 1; i < 17; ++i)
        marine(i, ASSIGN_ON_STATION);
    for (int i = 17; i < 40; ++i)
        marine(i, ASSIGN_OFF_DUTY);
    intruderAboard();
    game_srand(5);
    kit.record->marineSecurityStep();
    EXPECT_EQ(kit.record->personAssignment(77), ASSIGN_OFF_DUTY);
    EXPECT_EQ(countAssigned(ASSIGN_SEARCHING), 5);
    EXPECT_EQ(countAssigned(ASSIGN_ON_STATION), 11);  // never sent off for being too many
    EXPECT_EQ(kit.takeReports(), "300");               // somebody searched before

    // Gone the intruder, the searchers stay but the alarm report is re-armed.
    kit.record->crewMember(197)->die();
    kit.record->marineSecurityStep();
    EXPECT_FALSE(kit.record->reportGiven(300, 0, 0));
    EXPECT_EQ(countAssigned(ASSIGN_SEARCHING), 5);
}

// At health 30 none may serve, so all forty are taken off station even with an intruder aboard.
// Report 302 comes in place of the 301 given when a search starts.
TEST_F(MarineWatchTest, WithoutFitMarinesNobodyIsSentAndTheStepEnds)
{
    for (int i = 0; i < 40; ++i)
        marine(i, ASSIGN_ON_STATION, 30);
    intruderAboard();
    kit.record->marineSecurityStep();
    EXPECT_EQ(countAssigned(ASSIGN_ON_STATION), 0);
    EXPECT_EQ(countAssigned(ASSIGN_OFF_DUTY), 40);
    EXPECT_EQ(kit.takeReports(), "300 302");
}

}  // namespace
