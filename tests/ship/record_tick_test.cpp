// The player-record tick: its phases and minute, the ship checks, the sick bay and escaped
// captives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "core/working_dir.h"
#include "objects/craft_slots.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/random_draws.h"
#include "support/temp_dir.h"

namespace {

// Crew numbers serve as both slot and position. The core and the cargo bay are indexes into the
// ship's systems, the medkit and the antirad drug indexes into its cargo.
enum : int {
    tick_test_chief = 1,
    tick_test_medical = 6,
    tick_test_tactical = 8,
    tick_test_core = 54,
    tick_test_cargo_bay = 21,
    tick_test_medkit = 25,
    tick_test_antirad = 38,
    tick_test_engineer = 17,  // the first system engineer, slot and position
};

// An officer who only counts the minutes he lives; he walks like anybody.
class TickCountingOfficer : public EMPTY_OFFICER_CLASS {
public:
    void tick() override { ++ticks; }
    int ticks = 0;
};

// A marine who is equipped for deployment after his next minute.
class TickReadyingMarine : public MARINE1_CLASS {
public:
    void tick() override { flags |= PERSON_READY; }
};

// The first seed whose first two draws pass the tests.
template <class First, class Second>
unsigned tick_test_seed(First first, Second second)
{
    for (unsigned seed = 0;; ++seed) {
        game_srand(seed);
        const int a = game_rand();
        if (first(a) && second(game_rand()))
            return seed;
    }
}

// Sets up a commanded carrier with two shuttles, an empty item table and a fixed random seed.
// Tests either call the tick, whose phase lives in a global, or call a single step such as
// minuteChecks directly. SetUp and TearDown both reset the phase, so a test may stop in the middle
// of a minute.
class RecordTickTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_dir_ = working_dir;
        working_dir = dir_.path().string();
        // The date records go to the log in this directory, so it must exist before a minute is
        // run.
        std::filesystem::create_directories(dir_.path() / "save");
        items_.assign(item_def_count, ItemDef{});
        // The global points into the vector's storage, so the vector must not grow or shrink while
        // a test runs.
        item_defs = items_.data();
        // Each POWER entry: the consumer, its maximum, its minimum.
        test_support::command_first_asset_class(
            record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                    "    CARGOBAY { 1, 1000 }\n    WEAPONBAY { 1, 1000 }\n"
                    "    POWER\n    {\n        cloning module, 20, 10;\n    }\n"
                    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
                    "    IEXCLUDE { 277 }\n"
                    "    CRAFTS { shuttle, alliance, LANDER.3D, 0, 2 }\n}\n"
                    "CLASS\n{\n    ASSET { shuttle, alliance, LANDER, LANDER.3D, 0 }\n"
                    "    CARGOBAY { 1, 100 }\n}\n");
        record.commandsCapitalShip = 1;
        // Ten hours before midnight, so tests of a few minutes write no date record unless they
        // set this counter themselves.
        record.minutesToMidnight = 600;
        // A value other than 9999 marks a mount as loaded, so the tactical officer finds work only
        // where a test empties one.
        std::fill(std::begin(record.weaponLoad), std::end(record.weaponLoad), int16_t{100});
        for (int n = 0; n < 16; ++n) {
            record.shuttles[n].init(n);
            record.teams[n].init();
        }
        gamer_tick_phase = 0;
        game_srand(7);
        clear_recorded_calls();
    }

    void TearDown() override
    {
        gamer_tick_phase = 0;
        asset_manager.parse("");
        // Dropped before the vector behind it is destroyed with the fixture.
        item_defs = nullptr;
        working_dir = saved_dir_;
    }

    EMPTY_OFFICER_CLASS& onStation(int position)
    {
        return kit.place<EMPTY_OFFICER_CLASS>(position, static_cast<int16_t>(position), ASSIGN_ON_STATION, 3);
    }

    // A name holds 20 characters and its terminator; longer text is cut.
    void name(int item, const char* text) { std::snprintf(items_[static_cast<size_t>(item)].name, 21, "%s", text); }

    // Each date record opens with a square bracket, so the brackets are counted instead of the
    // records being parsed.
    int dateRecords() const
    {
        const std::string log = dir_.read("save/player.log");
        return static_cast<int>(std::count(log.begin(), log.end(), '['));
    }

    // Makes a whole minute only when started at phase 0. The phases return separate results, and
    // the highest of them is kept.
    int16_t minute()
    {
        int16_t result = 0;
        for (int call = 0; call < 5; ++call)
            result = std::max(result, record.tick());
        return result;
    }

    test_support::TempDir dir_;
    std::string saved_dir_;
    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
};

TEST_F(RecordTickTest, FiveCallsMakeOneMinute)
{
    record.clock = 1000;
    record.elapsedMinutes = 40;
    for (int call = 0; call < 5; ++call) {
        EXPECT_EQ(gamer_tick_phase, call);
        record.tick();
        EXPECT_EQ(record.clock, 1001) << "the clock moves in the first call only";
    }
    EXPECT_EQ(gamer_tick_phase, 0);
    EXPECT_EQ(record.elapsedMinutes, 41);
    EXPECT_EQ(record.minutesToMidnight, 599);

    // Completing a minute runs only the calls that are left of it.
    record.tick();
    // Two calls leave the phase at 2, so finishing the minute runs the last three phases. The
    // clock has already moved in the first call and must not move again.
    record.tick();
    EXPECT_EQ(record.finishMinute(), 0);
    EXPECT_EQ(gamer_tick_phase, 0);
    EXPECT_EQ(record.clock, 1002);
    EXPECT_EQ(record.finishMinute(), 0);
    EXPECT_EQ(record.clock, 1002) << "at phase 0 there is nothing to finish";
}

TEST_F(RecordTickTest, MidnightWritesTheDateAndStartsANewDay)
{
    record.clock = 1439;
    record.minutesToMidnight = 1;
    minute();
    EXPECT_EQ(record.minutesToMidnight, 1440);
    EXPECT_EQ(dir_.read("save/player.log"), std::string("[01/02/3000]\0 \0", 15));
    // The counter decides when midnight comes, not the clock. The clock stands at 1440 here; the
    // next minute brings the counter to 1 and writes nothing, the one after brings it to 0 and
    // writes the second record at clock 1442.
    record.minutesToMidnight = 2;
    minute();
    EXPECT_EQ(dateRecords(), 1);
    minute();
    EXPECT_EQ(dateRecords(), 2);
    EXPECT_EQ(record.minutesToMidnight, 1440);
}

TEST_F(RecordTickTest, ShiplessInstantActionRunsOnlyTheMinuteAndTheCraft)
{
    struct Case {
        int16_t gameMode;
        int16_t commandsCapitalShip;
        int32_t instantAction;
        bool shipless;
    };
    // The first row meets all three conditions: game mode 2, no capital ship and an instant
    // action. Each other row breaks just one of them.
    const Case cases[] = {
        {2, 0, 1, true},
        {2, 1, 1, false},
        {2, 0, 0, false},
        {1, 0, 1, false},
    };
    auto& walker = kit.place<TickCountingOfficer>(tick_test_medical, tick_test_medical, ASSIGN_OFF_DUTY, room_bridge);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameMode << " " << c.commandsCapitalShip << " " << c.instantAction);
        record.gameMode = c.gameMode;
        record.commandsCapitalShip = c.commandsCapitalShip;
        record.instantAction = c.instantAction;
        ASSERT_EQ(record.isShiplessInstantAction(), c.shipless);
        // The round before may have moved him, so he is put back on the bridge by hand. His first
        // step towards the galley then shows whether walking was run.
        kit.room(walker.getCurrentLocationId()).removeOccupant(&walker);
        kit.room(room_bridge).addOccupant(&walker);
        walker.setDestination(room_galley);  // bridge, 2, 4, 7, galley
        walker.ticks = 0;
        // Teams at condition 0 can only gain, so a sum above zero proves that their recovery ran,
        // with a ship or without.
        for (TEAM_CLASS& team : record.teams)
            team.condition = 0;
        record.payCounter = 0;
        // Enough violations for a court martial, whose status and result of 10 show that the last
        // phase looked at them.
        record.violations = 10;
        record.status = 0;
        record.clock = 500;

        int16_t result = 0;
        for (int call = 0; call < 5; ++call)
            result = std::max(result, record.tick());

        EXPECT_EQ(record.clock, 501) << "phase 0";
        int recovered = 0;
        for (const TEAM_CLASS& team : record.teams)
            recovered += team.condition;
        EXPECT_GT(recovered, 0) << "phase 2";
        EXPECT_EQ(walker.ticks, c.shipless ? 0 : 1) << "phase 1";
        EXPECT_EQ(record.payCounter, c.shipless ? 0 : 1) << "phase 3";
        EXPECT_EQ(record.status, c.shipless ? 0 : player_status_court_martial) << "phase 4";
        EXPECT_EQ(result, c.shipless ? 0 : 10) << "the court martial's result";
        EXPECT_EQ(walker.getCurrentLocationId() == room_bridge, c.shipless) << "walking";
    }
}

TEST_F(RecordTickTest, ACriticalCoreWithPowerEndsTheMinuteWithFive)
{
    // The lines from here to the first tick give each later check something to do: an officer with
    // an empty mount and a weapon in store, a leaking bay with the three hazardous cargoes, and a
    // condition due to change. What stays untouched then shows that the tick stopped early.
    onStation(tick_test_tactical);
    record.weaponLoad[0] = 9999;
    record.cargo[269] = 2;
    record.systems[tick_test_core].health = 10;
    record.systems[tick_test_cargo_bay].health = 30;
    for (const int item : {85, 92, 94})
        record.cargo[item] = 1;
    record.condition = condition_green;

    record.reactorOutput = 100;
    EXPECT_EQ(record.tick(), 5);
    EXPECT_EQ(record.weaponLoad[0], 9999) << "no weapon loaded";
    EXPECT_EQ(record.hazardCargoMinutes, 0) << "no cargo check";
    EXPECT_EQ(record.coreBreachMinutes, 0) << "no core check";
    EXPECT_EQ(record.condition, condition_green) << "no new condition";

    // Without power from the reactor the failed core is only a breach.
    record.finishMinute();
    record.reactorOutput = 0;
    EXPECT_EQ(record.tick(), 0);
    EXPECT_EQ(record.weaponLoad[0], 269);
    EXPECT_EQ(record.cargo[269], 1);
    EXPECT_EQ(record.hazardCargoMinutes, 1);
    EXPECT_EQ(record.coreBreachMinutes, 1);
    EXPECT_NE(record.condition, condition_green);
}

TEST_F(RecordTickTest, SystemReportsByHealthAndRepair)
{
    onStation(tick_test_chief);
    struct Case {
        int system;
        int8_t health;
        int subject;
        int key;
        bool damaged;   // 439
        bool critical;  // 440
    };
    // A system is sound from 90 up, damaged from 15 to 89 and critical below 15. The rows at 90,
    // 89, 15 and 14 stand on both sides of each limit. System 36 shares its subject with others
    // and is told apart by the key.
    const Case cases[] = {
        {5, 100, 361, 0, false, false},
        {5, 90, 361, 0, false, false},
        {5, 89, 361, 0, true, false},
        {5, 15, 361, 0, true, false},
        {5, 14, 361, 0, false, true},
        {10, 14, 365, 0, false, true},
        {27, 50, 400, 0, true, false},
        {36, 50, 389, 2, true, false},
        {64, 0, 404, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "system " << c.system << " at " << int{c.health});
        // Both the list of given reports and the reports already sent are emptied, or an earlier
        // row could silence or fake this one.
        record.checkList.clear();
        kit.takeReports();
        record.systems[c.system].health = c.health;
        record.minuteChecks();
        EXPECT_EQ(record.reportGiven(c.subject, 439, c.key), c.damaged);
        EXPECT_EQ(record.reportGiven(c.subject, 440, c.key), c.critical);
        EXPECT_EQ(kit.takeReports(), c.damaged || c.critical ? std::to_string(c.subject) : "");
        // The entry in the check list holds back a second report as long as the fault lasts;
        // mending the system removes it.
        record.minuteChecks();
        EXPECT_EQ(kit.takeReports(), "") << "given once";
        record.systems[c.system].health = 100;
        record.minuteChecks();
        EXPECT_FALSE(record.reportGiven(c.subject, 439, c.key) || record.reportGiven(c.subject, 440, c.key))
            << "a mended system may be reported again";
    }
}

TEST_F(RecordTickTest, RepairsWithoutEngineersAreSuspendedAndFinishedOnesReported)
{
    onStation(tick_test_chief);
    ship_system& system = record.systems[5];
    system.status = system_status_under_repair;
    record.minuteChecks();
    EXPECT_EQ(system.status, system_status_suspended) << "nobody works on it";
    EXPECT_EQ(kit.takeReports(), "");

    // His assignment is the number of the system he repairs, here 5, which is what keeps its
    // repair from being suspended.
    kit.place<SYSTEM_ENGINEER_CLASS>(tick_test_engineer, tick_test_engineer, 5, 30);
    system.status = system_status_under_repair;
    record.minuteChecks();
    EXPECT_EQ(system.status, system_status_under_repair);
    EXPECT_TRUE(record.reportGiven(361, 441, 0));
    EXPECT_EQ(kit.takeReports(), "361");
    record.minuteChecks();
    EXPECT_EQ(kit.takeReports(), "");

    // The repair entry still on the list is how the check knows that work has just ended. It
    // reports once and removes the entry, so the next check is silent.
    system.status = system_status_operational;
    record.minuteChecks();
    EXPECT_FALSE(record.reportGiven(361, 441, 0));
    EXPECT_EQ(kit.takeReports(), "361") << "repair finished";
    record.minuteChecks();
    EXPECT_EQ(kit.takeReports(), "");
}

TEST_F(RecordTickTest, AHealthAboveFullIsLoggedAndKept)
{
    // The error log is written to the process's current directory, which the fixture does not
    // change.
    const test_support::ScopedWorkingDir in_dir(dir_.path());
    record.systems[12].health = 120;
    // 61 minutes after the start of the year 3000 is 01:01 on its first day, the time expected in
    // the log line.
    record.clock = 61;
    record.minuteChecks();
    const std::string log = dir_.read("FatalError.log");
    EXPECT_NE(log.find(" is above 100% at 01/01/3000 01:01"), std::string::npos) << log;
    EXPECT_EQ(record.systems[12].health, 120);
}

TEST_F(RecordTickTest, ACoreBreachIrradiatesADeckEveryHalfHour)
{
    test_support::ObjectKit slots;
    slots.craft_slots();
    craft_slots[0].reactor_on = 1;
    onStation(tick_test_chief);
    record.systems[tick_test_core].health = 40;
    // The first check meets the counter at 0, the first half-hour mark: it irradiates deck 2,
    // reports that, and moves the counter to 1.
    record.minuteChecks();
    EXPECT_TRUE(record.deckIrradiated(2));
    EXPECT_TRUE(record.reportGiven(416, 0, 0));
    EXPECT_FALSE(record.reportGiven(415, 0, 0)) << "the breach report takes its place";
    EXPECT_EQ(record.coreBreachMinutes, 1);
    record.minuteChecks();
    EXPECT_TRUE(record.reportGiven(415, 0, 0));
    // Two checks are done, so these 29 make 31. The last one meets the counter at 30, the next
    // half-hour mark, and takes deck 1.
    for (int m = 2; m <= 30; ++m)
        record.minuteChecks();
    EXPECT_TRUE(record.deckIrradiated(1));
    EXPECT_FALSE(record.deckIrradiated(0));
    // Far more checks than the counter allows for: it stops at 100, by which time the marks have
    // served the remaining decks.
    for (int m = 0; m < 200; ++m)
        record.minuteChecks();
    EXPECT_EQ(record.coreBreachMinutes, 100);
    EXPECT_TRUE(record.deckIrradiated(0) && record.deckIrradiated(3));
    EXPECT_EQ(craft_slots[0].reactor_on, 1) << "the core is not below 25";

    // Mended to 89 the counter stands; from 90 it starts again.
    record.systems[tick_test_core].health = 89;
    record.minuteChecks();
    EXPECT_EQ(record.coreBreachMinutes, 100);
    record.systems[tick_test_core].health = 90;
    record.minuteChecks();
    EXPECT_EQ(record.coreBreachMinutes, 0);
}

TEST_F(RecordTickTest, ABreachCounterBeyondTheDecksIrradiatesNothing)
{
    record.systems[tick_test_core].health = 40;
    // The half-hour marks 0, 30, 60 and 90 serve the four decks. 120 would be a fifth, so the step
    // has to check the range before it picks a deck.
    record.coreBreachMinutes = 120;
    record.minuteChecks();
    EXPECT_EQ(record.coreBreachMinutes, 121);
    for (int deck = 0; deck < 4; ++deck)
        EXPECT_FALSE(record.deckIrradiated(deck)) << deck;
}

TEST_F(RecordTickTest, BelowAQuarterASkilledChiefStopsTheReactor)
{
    struct Case {
        uint8_t skill;
        int16_t assignment;
        bool stops;
    };
    // Skill 25 is just enough and 24 is not. The last row shows that a full skill is no help while
    // the chief is off duty.
    const Case cases[] = {{25, ASSIGN_ON_STATION, true}, {24, ASSIGN_ON_STATION, false}, {100, ASSIGN_OFF_DUTY, false}};
    test_support::ObjectKit slots;
    slots.craft_slots();
    craft_control& ship = craft_slots[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.skill} << " " << c.assignment);
        // Reports of the row before would otherwise still count as given, and the check on 420
        // would pass or fail for the wrong reason.
        record.checkList.clear();
        kit.place<EMPTY_OFFICER_CLASS>(tick_test_chief, tick_test_chief, c.assignment, 3).skill = c.skill;
        record.systems[tick_test_core].health = 20;
        record.reactorOutput = 0;
        // Switched on again for each row, since the first one stops it.
        ship.reactor_on = 1;
        record.minuteChecks();
        EXPECT_TRUE(record.reportGiven(417, 0, 0));
        EXPECT_EQ(ship.reactor_on, c.stops ? 0 : 1);
        EXPECT_EQ(record.reportGiven(420, 0, 0), c.stops);
    }
}

TEST_F(RecordTickTest, HazardousCargoLeaksAndIsDumpedAfterSixteenMinutes)
{
    record.systems[tick_test_cargo_bay].health = 40;
    // Two of the three hazardous cargoes: each is reported as leaking on its own, but the counter
    // waits for the third.
    record.cargo[85] = 3;
    record.cargo[94] = 1;
    record.minuteChecks();
    EXPECT_TRUE(record.reportGiven(448, 0, 0) && record.reportGiven(449, 0, 0));
    EXPECT_FALSE(record.reportGiven(450, 0, 0));
    EXPECT_EQ(record.hazardCargoMinutes, 0) << "it takes all three";

    record.cargo[92] = 2;
    kit.takeReports();
    record.minuteChecks();
    EXPECT_TRUE(record.deckIrradiated(1));
    EXPECT_EQ(kit.takeReports(), "450");
    // One check has counted already, so these 15 bring the counter to 16. The warning 451 comes on
    // the way, and the dump follows in the check after that.
    for (int m = 1; m < 16; ++m)
        record.minuteChecks();
    EXPECT_EQ(record.hazardCargoMinutes, 16);
    EXPECT_NE(kit.takeReports().find("451"), std::string::npos);
    // Read just before the dump, because the leak may have changed the bay's health since the test
    // set it to 40.
    const int bay_before = record.systems[tick_test_cargo_bay].health;
    record.minuteChecks();
    EXPECT_EQ(record.cargo[85] + record.cargo[92] + record.cargo[94], 0);
    EXPECT_LE(record.systems[tick_test_cargo_bay].health, bay_before - 25);

    // A sound cargo bay forgets the leak.
    record.systems[tick_test_cargo_bay].health = 50;
    record.minuteChecks();
    EXPECT_EQ(record.hazardCargoMinutes, 0);
    EXPECT_FALSE(record.reportGiven(448, 0, 0));
}

TEST_F(RecordTickTest, TheTacticalOfficerFillsEmptyMountsFromTheStores)
{
    // None of the default weapon 269 is in store, so a mount for it has to take one with a similar
    // name. The three names share just their first three letters.
    name(269, "LASER MK1");
    name(300, "LASER MK2");
    name(301, "LAS CANNON");
    name(277, "PLASMA BOLT");
    name(272, "ION GUN");
    record.cargo[300] = 1;
    record.cargo[301] = 5;
    record.cargo[277] = 5;
    record.cargo[272] = 1;
    // 9999 marks an empty mount. The first two want the same default, as do the last two, so that
    // each pair competes for the stores.
    for (const int mount : {0, 1, 5, 15, 16})
        record.weaponLoad[mount] = 9999;
    record.minuteChecks();
    EXPECT_EQ(record.weaponLoad[0], 9999) << "only while he is on station";

    onStation(tick_test_tactical);
    // Mount 0 takes the single piece of 300, so mount 1 has to go on to 301, whose stock falls
    // from 5 to 4. Mount 15 takes the last 272 and leaves mount 16 empty.
    record.minuteChecks();
    EXPECT_EQ(record.weaponLoad[0], 300) << "a weapon named like the default";
    EXPECT_EQ(record.weaponLoad[1], 301) << "the next of them, as the first ran out";
    EXPECT_EQ(record.weaponLoad[5], 9999) << "the class excludes the default";
    EXPECT_EQ(record.weaponLoad[15], 272);
    EXPECT_EQ(record.weaponLoad[16], 9999) << "none left";
    EXPECT_EQ(record.weaponLoad[2], 100) << "a loaded mount keeps its weapon";
    EXPECT_EQ(record.cargo[300], 0);
    EXPECT_EQ(record.cargo[301], 4);
    EXPECT_EQ(record.cargo[277], 5);
}

TEST_F(RecordTickTest, DecontaminationEndsWithTheRadiation)
{
    // The assignment carries the deck number as an offset, so this engineer works on deck 1.
    auto& engineer = kit.place<SYSTEM_ENGINEER_CLASS>(tick_test_engineer, tick_test_engineer,
                                                      static_cast<int16_t>(ASSIGN_DECK_DECON + 1), 14);
    record.deckDecontamination[1] = 3;
    record.irradiateDeck(1);
    record.checkDeckDecontamination();
    EXPECT_EQ(record.deckDecontamination[1], 3) << "still radiated";
    EXPECT_EQ(engineer.getAssignment(), ASSIGN_DECK_DECON + 1);
    record.decontaminateDeck(1);
    // Once the radiation is gone the check clears the deck's counter and frees the engineer; while
    // it lasts, both stay as they are.
    record.checkDeckDecontamination();
    EXPECT_EQ(record.deckDecontamination[1], 0);
    EXPECT_EQ(engineer.getAssignment(), ASSIGN_ON_STATION);
}

TEST_F(RecordTickTest, TheMedicalFieldHealsAllButCaptivesEveryFifthMinute)
{
    record.cargo[442] = 1;
    // Device states are counted from item 435, and 2 means switched on. The item must also be in
    // the cargo to work.
    record.deviceState[442 - 435] = 2;
    auto& guest = kit.place<GUEST_CLASS>(127, 117, ASSIGN_OFF_DUTY, 12);
    auto& prisoner = kit.place<PRISONER_CLASS>(167, 157, ASSIGN_DETENTION, 19);
    for (PERSON_CLASS* person : {static_cast<PERSON_CLASS*>(&guest), static_cast<PERSON_CLASS*>(&prisoner)})
        person->setAilment(5);
    record.clock = 11;
    // Past phase 0 the tick leaves the clock alone, so both calls below see exactly the minute set
    // for them.
    gamer_tick_phase = 2;
    record.tick();
    EXPECT_EQ(guest.getAilment(), 5) << "not a fifth minute";
    record.clock = 10;
    record.tick();
    EXPECT_EQ(guest.getAilment(), 4);
    EXPECT_EQ(guest.healAmount, 1);
    EXPECT_EQ(prisoner.getAilment(), 5);
    EXPECT_EQ(prisoner.healAmount, 0);
}

TEST_F(RecordTickTest, OneTreatablePatientIsTreatedOnlyOnAnEvenDraw)
{
    kit.place<MEDICAL_OFFICER_CLASS>(tick_test_medical, tick_test_medical, ASSIGN_ON_STATION, 17);
    for (const int draw : {0, 1, 2, 3}) {
        SCOPED_TRACE(draw);
        auto& patient = kit.place<SYSTEM_ENGINEER_CLASS>(tick_test_engineer, tick_test_engineer, ASSIGN_MEDIBAY, 17, 50);
        record.cargo[tick_test_medkit] = 3;
        ASSERT_EQ(record.countTreatablePatients(), 1);
        // Fixes the draw that decides about the treatment, so that the outcome does not hang on
        // the seed.
        set_coming_draw(2, draw);
        record.medicalStep();
        const bool treated = draw % 2 == 0;
        EXPECT_EQ(patient.healAmount, treated ? 25 : 0);
        EXPECT_EQ(record.cargo[tick_test_medkit], treated ? 2 : 3);
        // The next round places a new patient in the same slot, so the old one must leave the
        // room's list first.
        kit.room(17).removeOccupant(&patient);
    }
}

TEST_F(RecordTickTest, CuresTakeTheirDrugsAndSendThePatientOffDuty)
{
    kit.place<MEDICAL_OFFICER_CLASS>(tick_test_medical, tick_test_medical, ASSIGN_ON_STATION, 17);
    auto& patient = kit.place<SYSTEM_ENGINEER_CLASS>(tick_test_engineer, tick_test_engineer, ASSIGN_MEDIBAY, 17, 60);
    patient.flags |= PERSON_INFECTED | PERSON_RADIATED;
    // Exactly what he needs: one medkit for the wounds, one for the infection, and two antirad
    // drugs for the radiation. Both stocks must end at 0.
    record.cargo[tick_test_medkit] = 2;
    record.cargo[tick_test_antirad] = 2;
    set_coming_draw(2, 0);
    record.medicalStep();
    EXPECT_EQ(patient.healAmount, 25);
    EXPECT_EQ(patient.getFlags() & (PERSON_INFECTED | PERSON_RADIATED), 0);
    EXPECT_EQ(record.cargo[tick_test_medkit], 0);
    EXPECT_EQ(record.cargo[tick_test_antirad], 0);
    // He leaves the medibay as soon as he is treated, although his health is still 60 and the
    // healing is yet to come.
    EXPECT_EQ(patient.getAssignment(), ASSIGN_OFF_DUTY);

    struct Case {
        int8_t health;
        int16_t flags;
        int medkits;
        int antirads;
        int treatable;
    };
    // Wounds or an infection need one medkit, radiation needs two antirad drugs, and one drug does
    // not stand in for the other. A patient whose cloning is suspended is not treatable whatever
    // the stocks hold.
    const Case cases[] = {
        {100, 0, 5, 5, 0},
        {99, 0, 1, 0, 1},
        {99, 0, 0, 5, 0},
        {100, PERSON_INFECTED, 1, 0, 1},
        {100, PERSON_RADIATED, 0, 1, 0},
        {100, PERSON_RADIATED, 0, 2, 1},
        {50, PERSON_CLONING_SUSPENDED, 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.health} << " " << c.flags << " " << c.medkits << " " << c.antirads);
        // The treatment above sent him off duty, and only patients assigned to the medibay are
        // counted.
        patient.assignment = ASSIGN_MEDIBAY;
        patient.health = c.health;
        patient.flags = static_cast<int16_t>(PERSON_ACTIVE | c.flags);
        record.cargo[tick_test_medkit] = static_cast<int16_t>(c.medkits);
        record.cargo[tick_test_antirad] = static_cast<int16_t>(c.antirads);
        EXPECT_EQ(record.countTreatablePatients(), c.treatable);
    }
}

TEST_F(RecordTickTest, TheMedicalOfficerIsClonedWhenThereIsPower)
{
    record.reactorOutput = 100;
    auto& officer = kit.place<MEDICAL_OFFICER_CLASS>(tick_test_medical, tick_test_medical, ASSIGN_ON_STATION, -1, 0);
    officer.flags = PERSON_DEAD;
    // One step does three things: it raises the module's power from nothing to the class minimum
    // of 10, starts the cloning and runs its first part.
    record.medicalStep();
    EXPECT_EQ(record.powerFor(18), 10) << "the module gets its minimum";
    EXPECT_NE(officer.getFlags() & PERSON_CLONING, 0);
    EXPECT_EQ(officer.vitality, 1) << "and the first step runs";

    // Without the power to spare his cloning starts suspended.
    record.powerAllocation[0] = 0;
    // 5 units are less than the minimum of 10, so no power can be given to the module.
    record.reactorOutput = 5;
    officer.flags = PERSON_DEAD;
    record.medicalStep();
    EXPECT_EQ(officer.getFlags() & (PERSON_CLONING | PERSON_CLONING_SUSPENDED), PERSON_CLONING_SUSPENDED);
}

TEST_F(RecordTickTest, ACloneDoneLiesInTheMedibayAndAHaltIsReported)
{
    kit.place<MEDICAL_OFFICER_CLASS>(tick_test_medical, tick_test_medical, ASSIGN_ON_STATION, 17);
    // A health of 95 puts the clone close to its end, so that a single step with power completes
    // it.
    auto& pilot = kit.place<ROGUE_CLASS>(9, 9, ASSIGN_MEDIBAY, -1, 95);
    pilot.flags = PERSON_DEAD | PERSON_CLONING;
    pilot.vitality = 1;
    record.reactorOutput = 0;
    kit.takeReports();
    record.medicalStep();
    EXPECT_EQ(pilot.getFlags() & (PERSON_CLONING | PERSON_CLONING_SUSPENDED), PERSON_CLONING_SUSPENDED);
    EXPECT_EQ(kit.takeReports(), "335") << "the module has no power";

    // Both are needed for the cloning to go on: output from the reactor and a share of it for the
    // module, which is the first power entry of the class.
    record.reactorOutput = 100;
    record.powerAllocation[0] = 10;
    record.medicalStep();
    EXPECT_EQ(pilot.getFlags() & (PERSON_CLONING | PERSON_CLONING_SUSPENDED | PERSON_DEAD), 0);
    EXPECT_EQ(pilot.getCurrentLocationId(), room_medibay);
    EXPECT_NE(kit.takeReports().find("334"), std::string::npos);
}

TEST_F(RecordTickTest, AnEscapeeHeadsOnlyForCraftThatExist)
{
    // Links the rooms of three shuttles to room 53 in both directions, so that a wrong pick of the
    // third would show as destination 77 and not as a missing way.
    for (const int room : {75, 76, 77}) {
        kit.room(53).addExit(&kit.room(room));
        kit.room(room).addExit(&kit.room(53));
    }
    auto& escapee = kit.place<INTRUDER_CLASS>(207, 197, ASSIGN_ESCAPED, 12);
    struct Case {
        int roam;  // the first draw: 0 a shuttle, 1 a fighter
        int16_t destination;
    };
    // The top draw of a pick would name the third shuttle of two; there are no fighters.
    const Case cases[] = {{0, 76}, {1, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roam);
        escapee.setDestination(12);
        // A first draw from 0 to 3276 gives 0 and one from 3277 to 6553 gives 1. The second must
        // be the top value 32767, which scaled to two shuttles gives index 2 and has to be held to
        // the last one, in room 76. Seeding again replays both draws for the step.
        game_srand(tick_test_seed([&](int a) { return a * 10 / 32767 == c.roam; },
                                  [](int b) { return b == 32767; }));
        record.escapeeStep();
        EXPECT_EQ(escapee.destinationId, c.destination);
    }
}

TEST_F(RecordTickTest, TheCombatOfficerReportsEveryMarineMadeReady)
{
    kit.place<TickReadyingMarine>(87, 77, ASSIGN_PREP_FOR_COMBAT, 54);
    gamer_tick_phase = 1;
    record.tick();
    EXPECT_EQ(kit.takeReports(), "") << "nobody on station to report it";

    onStation(5);
    // The first marine is ready already, so a second one is needed to raise the number of ready
    // marines within the tick, which is what sets off the report.
    kit.place<TickReadyingMarine>(88, 78, ASSIGN_PREP_FOR_COMBAT, 54);
    gamer_tick_phase = 1;
    record.tick();
    EXPECT_EQ(kit.takeReports(), "308");
    gamer_tick_phase = 1;
    record.tick();
    EXPECT_EQ(kit.takeReports(), "") << "no more marines ready than before";
}

TEST_F(RecordTickTest, RepairDronesMendOnlyWhileSwitchedOn)
{
    struct Case {
        int16_t drones;
        int32_t state;
        bool mended;
    };
    // Mending takes both a drone in the cargo and the state 2; the other rows lack one of them.
    const Case cases[] = {{1, 2, true}, {1, 1, false}, {0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drones << " " << c.state);
        record.cargo[443] = c.drones;
        record.deviceState[443 - 435] = c.state;
        record.systems[12].health = 40;
        record.systems[12].status = system_status_damaged;
        // One chance in ten a call: two hundred calls leave it to chance no more.
        for (int call = 0; call < 200; ++call) {
            // Set before each call, because the tick moves on to phase 0 after this one.
            gamer_tick_phase = 4;
            record.tick();
        }
        EXPECT_EQ(record.systems[12].health == 100 && record.systems[12].status == system_status_operational,
                  c.mended);
        EXPECT_EQ(record.systems[13].health, 100) << "a whole system stays as it is";
    }
}

TEST_F(RecordTickTest, AnEscapeeLoadsAShuttleAndFliesOffWithIt)
{
    constexpr int load_per_item = 3;
    for (int item = 0; item <= 444; ++item) {
        // This field is the room one piece takes up in a shuttle's bay. A load of 3 does not
        // divide 100, so the loading must stop at 33 pieces with one unit left over.
        items_[static_cast<size_t>(item)].component_display = load_per_item;
        record.cargo[item] = 5;
    }
    // The second power entry of the class gets its full 10 units, so that the launch does not fail
    // for want of power.
    record.powerAllocation[1] = 10;  // launch control
    record.parkShuttle(0);
    onStation(5);
    onStation(tick_test_tactical);
    // Room 75 is where the first shuttle stands, so he has arrived and the step goes straight to
    // loading and launching.
    kit.place<INTRUDER_CLASS>(207, 197, ASSIGN_ESCAPED, 75);
    kit.takeReports();
    record.escapeeStep();
    EXPECT_EQ(record.shuttles[0].state, CRAFT_STOLEN);
    const std::string reports = kit.takeReports();
    EXPECT_NE(reports.find("307 269"), std::string::npos) << reports;
    int loaded = 0;
    int held = 0;
    for (int item = 0; item <= 444; ++item) {
        loaded += record.shuttles[0].cargo[item];
        held += record.cargo[item];
    }
    EXPECT_EQ(loaded, 100 / load_per_item) << "as much as the shuttle's 100 units take";
    // Items 0 to 444 with 5 pieces each make 2225. The sum must not change, or loading would have
    // created or lost cargo.
    EXPECT_EQ(held + loaded, 445 * 5) << "taken from the stores";
}

TEST_F(RecordTickTest, AnEvacuationMovesEveryoneAStepEachCall)
{
    // Without the ship's walking steps only the evacuation moves him.
    record.gameMode = game_mode_instant_action;
    record.commandsCapitalShip = 0;
    record.instantAction = 1;
    auto& evacuee = kit.place<TickCountingOfficer>(tick_test_medical, tick_test_medical, ASSIGN_OFF_DUTY, room_bridge);
    evacuee.setDestination(room_galley);
    // A red alert alone moves nobody; this call is the counterpart to the evacuation below.
    record.condition = condition_red;
    gamer_tick_phase = 2;
    record.tick();
    EXPECT_EQ(evacuee.getCurrentLocationId(), room_bridge);
    record.condition = condition_evacuate;
    // The rooms between the bridge and the galley, in order: each tick at phase 2 takes him one
    // room further, not the whole way.
    for (const int16_t room : {2, 4, 7}) {
        gamer_tick_phase = 2;
        record.tick();
        EXPECT_EQ(evacuee.getCurrentLocationId(), room);
    }
}

}  // namespace
