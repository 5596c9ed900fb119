// Fighter crews and readiness: pilots, bays, readying by the flight engineers, launch and loss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/loadouts.h"
#include "core/random.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// These constants index different arrays. The charge item indexes the cargo and the item
// definitions, the launch position indexes powerAllocation, and the others index record.systems.
// Bay n is system 34 + n, while its room is 33 + n and the cockpit of fighter n is room 59 + n.
enum : int {
    crewing_charge_item = 71,
    crewing_flight_deck = 55,
    crewing_charger_1 = 32,
    crewing_charger_2 = 33,
    crewing_first_bay = 34,
    crewing_launch_position = 0,  // launch control is the class's only POWER entry
};

// Gives each test one ship record with sixteen ready fighters, empty bays, a powered launch
// control and a small item table. The helpers seat people and return references to them, so a test
// can change a person further before it steps the record.
class CraftCrewingTest : public testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        define(crewing_charge_item, 5, 1, "FUEL");
        define(260, 3, 1, "MSL-A");
        define(261, 3, 1, "MSL-B");
        define(262, 3, 1, "GUN-A");
        // The global points straight into items_, so the vector must keep its size from here until
        // TearDown. Later calls of define would still be seen through it, as they write in place.
        item_defs = items_.data();
        test_support::command_first_asset_class(
            record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                    "    CARGOBAY { 1, 1000 }\n    WEAPONBAY { 1, 1000 }\n"
                    "    FUEL { reactor, 1000, 1 }\n"
                    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
                    "    CRAFTS { fighter, alliance, DART.3D, 0, 8 }\n}\n");
        // Bay sizes and the charge stock come from the class text above, so the record is put
        // under that class before its bays are computed.
        record.commandsCapitalShip = 1;
        record.recomputeBays();
        record.powerAllocation[crewing_launch_position] = 10;
        // 255 marks an empty bay. No fighter starts in a bay, so a test that needs one there calls
        // parkFighter itself.
        for (int n = 0; n < 16; ++n) {
            record.fighters[n].init(n);
            record.bayOrder[n] = 255;
        }
        kit.place<TACTICAL_OFFICER_CLASS>(8, 8, ASSIGN_ON_STATION, 3);
        loadouts.clear();
        // A fixed seed repeats the draws from run to run, such as the charge lost at a damaged
        // charger.
        game_srand(7);
    }

    // The globals outlive the fixture. item_defs has to be dropped here because the vector behind
    // it is destroyed together with this object.
    void TearDown() override
    {
        item_defs = nullptr;
        loadouts_free();
        asset_manager.parse("");
    }

    // Writes into items_, so SetUp must have sized the table first, and item must lie below
    // item_def_count. A name longer than the field is cut and still ends in a null.
    void define(int item, uint8_t kind, int16_t weight, const char* name)
    {
        ItemDef& def = items_[static_cast<size_t>(item)];
        def.cargo_bay = kind;
        def.component_display = weight;
        std::snprintf(def.name, sizeof def.name, "%s", name);
    }

    COMBAT_OFFICER_CLASS& combatOfficer(uint8_t skill)
    {
        auto& officer = kit.place<COMBAT_OFFICER_CLASS>(5, 5, ASSIGN_ON_STATION, 3);
        officer.skill = skill;
        return officer;
    }

    // Engineer i sits in crew slot 47 + i but has person id 37 + i. The tests ask for his
    // assignment by the id, so engineer(3, ...) is read back as personAssignment(40). Health and
    // ailment decide whether flightEngineerStep treats him as fit.
    FLIGHT_ENGINEER_CLASS& engineer(int i, int16_t assignment, int8_t health = 100, int8_t ailment = 0)
    {
        auto& person = kit.place<FLIGHT_ENGINEER_CLASS>(47 + i, static_cast<int16_t>(37 + i), assignment, 32, health);
        person.ailment = ailment;
        return person;
    }

    // Pilot index p flying fighter n, seated in its cockpit.
    PILOT_CLASS& pilotIn(int p, int n, int16_t code = ASSIGN_FC_PILOT)
    {
        // Both the seat code and the room are offset by the fighter number: fighter 4 gives code +
        // 4 and room 63. Launch and loss look at the people in that seat or room, so the two must
        // agree.
        return kit.place<SCORPION_CLASS>(9 + p, static_cast<int16_t>(9 + p), static_cast<int16_t>(code + n), 59 + n);
    }

    // Looks in one direction only, from a to b, so a cut passage needs two calls to prove both
    // sides gone. The walk uses the exit list's own cursor and moves it.
    bool connected(int a, int b)
    {
        LOCATION& from = kit.room(a);
        for (from.exits.rewind(); !from.exits.atEnd(); from.exits.next()) {
            if (from.exits.current() == &kit.room(b))
                return true;
        }
        return false;
    }

    int listedSystems(int room) { return kit.room(room).systems.count(); }

    test_support::CrewRecordKit kit;
    // Bound to the record inside kit when the fixture is built, so kit has to stay declared above
    // it.
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
};

// The queries return a pilot index counted from person 9, so person 12 is pilot 3. Two values are
// special: 255 means nobody and 253 means the player, whom pilotPerson turns into crew member 0.
TEST_F(CraftCrewingTest, PilotQueriesTakeThePreviousAssignmentsAndThePlayer)
{
    EXPECT_EQ(record.fcPilot(2), 255);
    kit.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_FC_PILOT + 2), 61);
    EXPECT_EQ(record.fcPilot(2), 253) << "the player flies it and no pilot holds the seat";
    EXPECT_EQ(record.fcPilotAboard(2), 253);
    EXPECT_EQ(record.pilotPerson(253), record.crewMember(0));
    EXPECT_EQ(record.pilotPerson(8), nullptr);

    PILOT_CLASS& pilot = kit.place<SCORPION_CLASS>(12, 12, ASSIGN_OFF_DUTY, 9);
    // He is off duty in room 9, so only his history ties him to fighter 2. That is enough for
    // fcPilot to pick him over the player. fcPilotAboard then judges him alone and answers 255,
    // although the player still sits in room 61.
    pilot.previousAssignment = static_cast<int16_t>(ASSIGN_FC_PILOT + 2);
    EXPECT_EQ(record.fcPilot(2), 3) << "a pilot holding the seat in his history comes first";
    EXPECT_EQ(record.fcPilotAboard(2), 255) << "he is not in the cockpit";
    // The copilot query reaches one assignment further back than the previous one, which still
    // names the pilot's seat.
    pilot.olderAssignment = static_cast<int16_t>(ASSIGN_FC_COPILOT + 2);
    EXPECT_EQ(record.fcCopilot(2), 3);
}

// Readying takes 15 units of work and each engineer does one a minute. Two engineers have done 14
// after seven minutes, so the fighter is still readying, and the eighth minute finishes it.
TEST_F(CraftCrewingTest, FighterTakenBackIsReadyAfterEightMinutesOfTwoEngineers)
{
    combatOfficer(60);
    engineer(0, ASSIGN_ON_STATION);
    engineer(1, ASSIGN_ON_STATION);
    record.fighters[3].state = CRAFT_DEPLOYED;

    // A null result means the fighter was taken back; a refusal comes as a text. The same call
    // sets the work and pulls both engineers from the station to the fighter.
    EXPECT_EQ(record.recoverFighter(3), nullptr);
    EXPECT_EQ(record.fighters[3].state, CRAFT_READYING);
    EXPECT_EQ(record.fighters[3].readyWork, 15);
    EXPECT_EQ(record.fcReadyingEngineer(3, 0), 0);
    EXPECT_EQ(record.fcReadyingEngineer(3, 1), 1);
    EXPECT_EQ(record.fcReadyingEngineer(3, 2), 255);
    record.clock = 1000;
    // The estimate divides the work by the engineers and drops the rest: 1000 + 15 / 2 = 1007.
    EXPECT_EQ(record.fcReadyTime(3), 1007);
    gamer_tick_phase = 2;
    EXPECT_EQ(record.fcReadyTime(3), 1006) << "the clock already counts the coming minute";
    // The phase is a global, so it is put back before the minutes below and for the tests that
    // follow.
    gamer_tick_phase = 0;

    // No charge item aboard: the fighter keeps its charge and still becomes ready.
    for (int minute = 1; minute < 8; ++minute) {
        record.fighterStep(3, 1);
        EXPECT_EQ(record.fighters[3].state, CRAFT_READYING) << minute;
    }
    record.fighterStep(3, 1);
    EXPECT_EQ(record.fighters[3].state, CRAFT_READY);
    EXPECT_EQ(record.personAssignment(37), ASSIGN_ON_STATION) << "the engineers go back on station";
    EXPECT_EQ(record.personAssignment(38), ASSIGN_ON_STATION);
    // Zero stands for no ready time to show, here because the fighter is already ready.
    EXPECT_EQ(record.fcReadyTime(3), 0);
}

// A repair counts only while someone is assigned to it. The system's id serves as the assignment
// code, so person 17 is placed with it. One engineer and 12 units of work at clock 200 give 212.
TEST_F(CraftCrewingTest, FighterUnderRepairIsReadyWhenItsRepairsEnd)
{
    FC_CLASS& fighter = record.fighters[6];
    fighter.state = CRAFT_ENGINEERING;
    fighter.systems[9].status = system_status_under_repair;
    fighter.systems[9].work_left = 12;
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, fighter.systems[9].system_id, 33);
    record.clock = 200;
    EXPECT_EQ(record.fcReadyTime(6), 212);
    record.fighterStep(6, 1);
    EXPECT_EQ(fighter.state, CRAFT_ENGINEERING) << "the repair is manned";
    record.assignPerson(17, ASSIGN_OFF_DUTY);
    EXPECT_EQ(record.fcReadyTime(6), 0) << "nobody works on it";
    // With the engineer gone, this step suspends the repair and takes the fighter out of
    // ENGINEERING in one go, so it cannot wait there for a repair nobody makes.
    record.fighterStep(6, 1);
    EXPECT_EQ(fighter.systems[9].status, system_status_suspended);
    EXPECT_NE(fighter.state, CRAFT_ENGINEERING) << "readying starts again";
}

// Each point of charge uses up one charge item, and a step adds at most 10. Charging also stops at
// the reactor's health and at the end of the stock. A charge above the reactor's health is cut at
// once and gives nothing back, as the last row shows.
TEST_F(CraftCrewingTest, ChargingStepsTowardTheReactorHealth)
{
    struct charging_case {
        int charge;
        int held;
        int reactor;
        int charge_after;
        int held_after;
    };
    const charging_case cases[] = {
        {50, 100, 100, 60, 90},   // a step of 10
        {95, 100, 100, 100, 95},  // only what is missing to full
        {50, 3, 100, 53, 0},      // no more than the stock
        {85, 100, 80, 80, 100},   // above a worn reactor: set down to it
    };
    engineer(0, static_cast<int16_t>(ASSIGN_READYING_FC + 1));
    for (const charging_case& c : cases) {
        FC_CLASS& fighter = record.fighters[1];
        fighter.state = CRAFT_READYING;
        // Five units of work outlast the single unit done in this step, so readying does not end
        // and the engineer is still there for the next case. Setting the work anew each time keeps
        // the cases independent.
        fighter.readyWork = 5;
        fighter.charge = static_cast<int16_t>(c.charge);
        fighter.systems[6].health = static_cast<int8_t>(c.reactor);
        record.cargo[crewing_charge_item] = static_cast<int16_t>(c.held);
        record.fighterStep(1, 1);
        EXPECT_EQ(fighter.charge, c.charge_after) << c.charge << " " << c.held << " " << c.reactor;
        EXPECT_EQ(record.itemCount(crewing_charge_item), c.held_after) << c.charge;
    }
}

// Walks one fighter through the ends of readying. Person 37 is put back on it before each new run,
// so a run does not depend on where the last one left him.
TEST_F(CraftCrewingTest, ReadyingEndsOfflineOrInEngineering)
{
    engineer(0, static_cast<int16_t>(ASSIGN_READYING_FC + 1));
    FC_CLASS& fighter = record.fighters[1];
    fighter.state = CRAFT_READYING;
    // One unit of work and one engineer end the readying in this step. The result then rests on
    // the charge: 5 is below the 10 a fighter needs, and the stock is empty.
    fighter.readyWork = 1;
    fighter.charge = 5;
    record.fighterStep(1, 1);
    EXPECT_EQ(fighter.state, CRAFT_OFFLINE) << "too little charge and none aboard";

    fighter.state = CRAFT_READYING;
    fighter.readyWork = 1;
    fighter.charge = 50;
    // Charge and reactor health are both 50, so charging has nothing to change and the repair
    // alone decides the state.
    fighter.systems[6].health = 50;
    fighter.systems[2].status = system_status_under_repair;
    record.assignPerson(37, static_cast<int16_t>(ASSIGN_READYING_FC + 1));
    record.fighterStep(1, 1);
    EXPECT_EQ(fighter.state, CRAFT_ENGINEERING);
    EXPECT_EQ(fighter.systems[2].status, system_status_suspended) << "nobody works on the repair";

    fighter.state = CRAFT_READYING;
    fighter.readyWork = 5;
    record.assignPerson(37, static_cast<int16_t>(ASSIGN_READYING_FC + 1));
    record.fighterStep(1, 1);
    EXPECT_EQ(fighter.state, CRAFT_READYING) << "an engineer is still on it";
    // Four units of work are still open, but with no engineer on the fighter the step gives up and
    // does not wait.
    record.assignPerson(37, ASSIGN_OFF_DUTY);
    record.fighterStep(1, 1);
    EXPECT_EQ(fighter.state, CRAFT_OFFLINE) << "no readying engineer left";
}

// The fighter's number picks the charger at launch: 0 to 3 depend on charger 1, so fighter 4
// leaves unharmed. Bays are shared out differently, with only bays 0 and 1 on charger 1.
TEST_F(CraftCrewingTest, OnlyTheFirstFourFightersDrawOnACriticalChargerAtLaunch)
{
    record.systems[crewing_charger_1].health = 10;
    pilotIn(0, 0);
    pilotIn(4, 4);
    // Even the largest loss of 21 leaves 29, well above the limit of 10. The refusal can therefore
    // only come from the charger, not from a low charge.
    record.fighters[0].charge = 50;

    EXPECT_EQ(record.launchFighter(4), nullptr);
    EXPECT_EQ(record.fighters[4].state, CRAFT_DEPLOYED);
    const char* refusal = record.launchFighter(0);
    ASSERT_NE(refusal, nullptr);
    // Texts count fighters from 1, so index 0 is reported as FC 1.
    EXPECT_STREQ(refusal, "FC 1 PAPI_FCCHARGERDAMAGED");
    EXPECT_EQ(record.fighters[0].state, CRAFT_READY);
    // The failed launch still costs charge. The loss is drawn, so the check takes a range, from 29
    // to 45, while the fighter stays ready for another try.
    EXPECT_GE(record.fighters[0].charge, 50 - 21);
    EXPECT_LE(record.fighters[0].charge, 50 - 5);
}

// Each cause is put right before the next one is set, so every text belongs to a single fault.
TEST_F(CraftCrewingTest, LaunchRefusalsInOrder)
{
    EXPECT_STREQ(record.launchFighter(0), "FC 1 PAPI_NOPILOTS");
    // Room 59 is the cockpit of fighter 0. Being in it is enough for a hostile, who has no pilot's
    // assignment here.
    kit.place<INTRUDER_CLASS>(207, 197, ASSIGN_OFF_DUTY, 59);
    // No bay holds fighter 0 in this test, yet the damage to bay 1 stops its launch.
    record.systems[crewing_first_bay].health = 10;
    EXPECT_STREQ(record.launchFighter(0), "PAPI_FCBAY 1 PAPI_FCBAYDAMAGED") << "a hostile in the cockpit may fly it";
    record.systems[crewing_first_bay].health = 100;
    record.systems[crewing_flight_deck].health = 10;
    EXPECT_STREQ(record.launchFighter(0), "PAPI_FLIGHTDECKDAMAGED");
    record.systems[crewing_flight_deck].health = 100;
    record.powerAllocation[crewing_launch_position] = 0;
    EXPECT_STREQ(record.launchFighter(0), "PAPI_LCNEEDPOWER");
    record.powerAllocation[crewing_launch_position] = 10;
    // One below the limit of 10. This refusal also takes the fighter offline, whereas a damaged
    // charger leaves it ready.
    record.fighters[0].charge = 9;
    EXPECT_STREQ(record.launchFighter(0), "FC 1 PAPI_FCLOWREACTORPOWER");
    EXPECT_EQ(record.fighters[0].state, CRAFT_OFFLINE);
}

TEST_F(CraftCrewingTest, EveryStateButReadyIsRefusedWithAText)
{
    const std::pair<int16_t, const char*> cases[] = {
        {CRAFT_READYING, "FC 2 PAPI_FCREADYING"}, {CRAFT_ENGINEERING, "FC 2 PAPI_FCREPAIR"},
        {CRAFT_OFFLINE, "FC 2 PAPI_FCOFFLINE"},   {CRAFT_DEPLOYED, "FC 2 PAPI_FCDEPLOYED"},
        {CRAFT_DESTROYED, "FC 2 PAPI_FCDESTROYED"}, {CRAFT_EVACUATED, "FC 2 PAPI_FCDESTROYED"},
        {11, "FC 2 PAPI_FCUNAVAILABLE"}, {12, "FC 2 PAPI_FCUNAVAILABLE"}, {14, "FC 2 PAPI_FCUNAVAILABLE"},
        {15, "FC 2 PAPI_FCUNAVAILABLE"}, {CRAFT_STOLEN, "FC 2 PAPI_FCUNAVAILABLE"},
    };
    // With a pilot seated, the refusal has to come from the state and not from an empty cockpit.
    pilotIn(0, 1);
    for (const auto& [state, text] : cases) {
        record.fighters[1].state = state;
        const char* refusal = record.launchFighter(1);
        ASSERT_NE(refusal, nullptr) << state;
        EXPECT_STREQ(refusal, text);
        // Asking must not change the state, or a stolen or destroyed fighter could come back into
        // use.
        EXPECT_EQ(record.fighters[1].state, state);
    }
    // There are sixteen fighters, 0 to 15, so 16 is the first index out of range and has to be
    // turned down with a text as well.
    EXPECT_NE(record.launchFighter(16), nullptr);
}

// Parking joins the bay room to the cockpit and lists the fighter's 16 systems in that room.
// Launching has to undo all of it, or people could walk through the bay into a fighter that has
// left.
TEST_F(CraftCrewingTest, LaunchLeavesTheBayAndCountsTheSorties)
{
    ASSERT_TRUE(record.parkFighter(2));
    const int bay = 0;
    ASSERT_EQ(record.bayOrder[bay], 2);
    EXPECT_TRUE(connected(33 + bay, 61));
    EXPECT_EQ(listedSystems(33 + bay), 16);
    PILOT_CLASS& pilot = pilotIn(0, 2);
    PILOT_CLASS& copilot = pilotIn(1, 2, ASSIGN_FC_COPILOT);
    auto& searcher = kit.place<MARINE1_CLASS>(87, 77, ASSIGN_SEARCHING, 61);
    engineer(3, static_cast<int16_t>(ASSIGN_READYING_FC + 2));
    // Reading the reports also empties the list, so the check at the end sees only what the launch
    // itself reported.
    kit.takeReports();

    EXPECT_EQ(record.launchFighter(2), nullptr);
    EXPECT_EQ(record.fighters[2].state, CRAFT_DEPLOYED);
    EXPECT_EQ(record.bayOrder[bay], 255);
    EXPECT_FALSE(connected(33 + bay, 61));
    EXPECT_FALSE(connected(61, 33 + bay));
    EXPECT_EQ(listedSystems(33 + bay), 0);
    EXPECT_EQ(pilot.sorties, 1);
    EXPECT_EQ(copilot.sorties, 1);
    // The fighter stands in bay 0, whose room is 33, but the searcher lands in 35, which is 33 +
    // 2. The fighter's number chooses this room, not the bay it was parked in.
    EXPECT_EQ(searcher.getCurrentLocationId(), 35) << "searchers step out into the fighter's bay room";
    EXPECT_EQ(record.personAssignment(40), ASSIGN_ON_STATION);
    EXPECT_EQ(kit.takeReports(), "201");
}

TEST_F(CraftCrewingTest, BayChoiceTakesTheBestCombinedHealth)
{
    // Bays 0 and 1 share charger 1, the others charger 2.
    record.systems[crewing_charger_1].health = 40;
    record.systems[crewing_first_bay + 3].health = 80;
    record.systems[crewing_first_bay + 5].health = 10;  // critical: never chosen
    // The weak charger holds back bays 0 and 1, bay 3 has only 80 health and bay 5 is out. Bays 2,
    // 4, 6 and 7 tie, and the lowest number wins. Once bay 2 is taken, the next fighter gets bay
    // 4.
    ASSERT_TRUE(record.parkFighter(6));
    EXPECT_EQ(record.bayOrder[2], 6) << "the first of the bays at full health on charger 2";
    ASSERT_TRUE(record.parkFighter(0));
    EXPECT_EQ(record.bayOrder[4], 0);
    EXPECT_FALSE(record.parkFighter(6)) << "a fighter in a bay is not put into a second one";
    int held = 0;
    for (const uint8_t fighter : record.bayOrder)
        held += fighter == 6 ? 1 : 0;
    EXPECT_EQ(held, 1);

    // With both chargers critical the healthiest sound bay is taken.
    record.systems[crewing_charger_1].health = 10;
    record.systems[crewing_charger_2].health = 10;
    // Bays 2 and 4 are healthier at 100 but already hold fighters, so bay 7 with 99 is the best
    // one left.
    record.systems[crewing_first_bay + 7].health = 99;
    for (int bay : {0, 1, 3, 5, 6})
        record.systems[crewing_first_bay + bay].health = 50;
    ASSERT_TRUE(record.parkFighter(1));
    EXPECT_EQ(record.bayOrder[7], 1);
}

TEST_F(CraftCrewingTest, RecoveryRefusalsAndAFullDeck)
{
    record.systems[crewing_flight_deck].health = 10;
    EXPECT_STREQ(record.recoverFighter(0), "PAPI_FLIGHTDECKDAMAGED");
    record.systems[crewing_flight_deck].health = 100;
    record.powerAllocation[crewing_launch_position] = 0;
    EXPECT_STREQ(record.recoverFighter(0), "PAPI_LCNEEDPOWER");
    record.powerAllocation[crewing_launch_position] = 10;
    for (int bay = 0; bay < 8; ++bay)
        record.systems[crewing_first_bay + bay].health = 10;
    EXPECT_STREQ(record.recoverFighter(0), "PAPI_NOFCBAY");
    // A refused recovery leaves the fighter as it was.
    EXPECT_EQ(record.fighters[0].state, CRAFT_READY);

    // One sound bay is enough. Fighter 0 is still READY here, so recovery does not insist on a
    // deployed fighter.
    record.systems[crewing_first_bay + 2].health = 100;
    kit.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_FC_PILOT), 59);
    EXPECT_EQ(record.recoverFighter(0), nullptr);
    EXPECT_EQ(record.bayOrder[2], 0);
    EXPECT_EQ(record.personAssignment(0), ASSIGN_ON_STATION) << "the player is back on station";
    EXPECT_EQ(record.fighters[0].state, CRAFT_OFFLINE) << "no engineer to ready it";
}

// One step both staffs and relieves. The order matters: engineers let go by a ready fighter must
// reach the station before the unfit are relieved, or person 38 would not be free to replace
// person 37. Health 60 and ailment 30 each make a man unfit. The comment after the step counts
// fighters from 1, so its fighter 2 is index 1 here.
TEST_F(CraftCrewingTest, FlightEngineersManTheFightersAndRelieveTheUnfit)
{
    combatOfficer(10);
    record.fighters[0].state = CRAFT_READYING;
    record.fighters[1].state = CRAFT_READY;
    engineer(0, static_cast<int16_t>(ASSIGN_READYING_FC + 0), 50);      // unfit
    engineer(1, static_cast<int16_t>(ASSIGN_READYING_FC + 1));          // fighter 1 no longer needs him
    engineer(2, static_cast<int16_t>(ASSIGN_READYING_FC + 1), 60);      // unfit and released off duty
    engineer(3, ASSIGN_OFF_DUTY);
    engineer(4, ASSIGN_ON_STATION, 100, 30);                            // unfit on station
    kit.takeReports();

    record.flightEngineerStep();
    // Fighter 1 takes the fit idle engineer; fighter 2 lets its two go, the fit one on station,
    // from where he relieves the unfit one on fighter 1.
    EXPECT_EQ(record.personAssignment(40), ASSIGN_READYING_FC);
    EXPECT_EQ(record.personAssignment(38), ASSIGN_READYING_FC);
    EXPECT_EQ(record.personAssignment(37), ASSIGN_OFF_DUTY) << "the unfit engineer was relieved";
    EXPECT_EQ(record.personAssignment(39), ASSIGN_OFF_DUTY);
    EXPECT_EQ(record.personAssignment(41), ASSIGN_OFF_DUTY) << "unfit on station";
    EXPECT_EQ(kit.takeReports(), "");
}

// Nobody can take over, so the unfit man keeps his place and the combat officer reports 293. The
// step must return here and not go on looking for relief.
TEST_F(CraftCrewingTest, AnUnfitEngineerWithoutReliefStaysAndTheStepEnds)
{
    combatOfficer(10);
    record.fighters[0].state = CRAFT_READYING;
    engineer(0, static_cast<int16_t>(ASSIGN_READYING_FC + 0), 50);
    kit.takeReports();
    record.flightEngineerStep();
    EXPECT_EQ(record.personAssignment(37), ASSIGN_READYING_FC);
    EXPECT_EQ(kit.takeReports(), "293") << "nobody off duty";
}

// All fighters are ready, so none needs an engineer. The step still calls men on station, but
// stops at ten of the fourteen.
TEST_F(CraftCrewingTest, TenFlightEngineersAtWork)
{
    for (int i = 0; i < 14; ++i)
        engineer(i, ASSIGN_OFF_DUTY);
    record.flightEngineerStep();
    int on_station = 0;
    for (int i = 0; i < 14; ++i)
        on_station += record.personAssignment(37 + i) == ASSIGN_ON_STATION ? 1 : 0;
    EXPECT_EQ(on_station, 10);
}

TEST_F(CraftCrewingTest, LostFighterKillsItsCockpitAndLeavesItsBay)
{
    ASSERT_TRUE(record.parkFighter(1));
    PILOT_CLASS& pilot = pilotIn(0, 1);
    // Room 33 is the bay room next to the cockpit. The loss must kill only those inside room 60,
    // not the people beside the fighter.
    auto& neighbour = kit.place<SCORPION_CLASS>(10, 10, ASSIGN_OFF_DUTY, 33);
    kit.takeReports();

    record.fighterLost(1);
    EXPECT_EQ(record.fighters[1].state, CRAFT_DESTROYED);
    EXPECT_NE(pilot.getFlags() & PERSON_DEAD, 0);
    EXPECT_EQ(neighbour.getFlags() & PERSON_DEAD, 0);
    EXPECT_EQ(record.bayOrder[0], 255);
    EXPECT_FALSE(connected(33, 60));
    EXPECT_EQ(kit.takeReports(), "207");

    record.fighters[2].state = CRAFT_STOLEN;
    record.fighterLost(2);
    EXPECT_EQ(kit.takeReports(), "") << "a stolen fighter is not reported";
    // In this mode the fighter is destroyed as usual, only without a report.
    record.gameMode = game_mode_instant_action;
    record.fighterLost(3);
    EXPECT_EQ(record.fighters[3].state, CRAFT_DESTROYED);
    EXPECT_EQ(kit.takeReports(), "");
}

TEST_F(CraftCrewingTest, EjectedCrewComesBackFromThePods)
{
    PILOT_CLASS& pilot = pilotIn(0, 4);
    kit.takeReports();
    record.fighterEvacuated(4);
    EXPECT_EQ(record.fighters[4].state, CRAFT_EVACUATED);
    // The pod code carries the fighter's number, which is how evacPodsRecovered and evacPodsLost
    // find the crew that belongs to the fighter.
    EXPECT_EQ(pilot.getAssignment(), ASSIGN_EVAC_POD + 4);
    record.evacPodsRecovered(4);
    EXPECT_EQ(pilot.getCurrentLocationId(), 32);
    EXPECT_EQ(pilot.getAssignment(), ASSIGN_OFF_DUTY);
    // EVACUATED lasts only while the pods are out. Their recovery brings the crew to room 32 and
    // settles the fighter as destroyed.
    EXPECT_EQ(record.fighters[4].state, CRAFT_DESTROYED);
    EXPECT_EQ(kit.takeReports(), "204 205");

    PILOT_CLASS& second = pilotIn(1, 5);
    record.fighterEvacuated(5);
    record.evacPodsLost(5);
    EXPECT_NE(second.getFlags() & PERSON_DEAD, 0);
}

// Hardpoints are filled in order, and each one returns its old item to the stores when it is
// changed. Hardpoint 0 wants 260, finds none and takes 261. Only then does hardpoint 1 give up its
// 260 for 262, which is why one 260 ends up in the stores.
TEST_F(CraftCrewingTest, LoadoutRefillMountsTheMissionItemsOrALikeOne)
{
    Loadout row;
    for (int32_t& value : row.values)
        value = loadout_no_item;
    row.values[0] = 260;
    row.values[1] = 262;
    loadouts.push_back(row);
    FC_CLASS& fighter = record.fighters[0];
    fighter.loadout[1] = 260;
    record.cargo[261] = 1;
    record.cargo[262] = 1;
    // The stock was written straight into cargo, so the bay totals have to be computed again
    // before items move in and out.
    record.recomputeBays();

    // Only row 0 exists, so mission 1 points past the end of the table and must be caught before
    // the row is read.
    fighter.mission = 1;
    record.fighterLoadoutRefill(0);
    EXPECT_EQ(fighter.loadout[0], no_item) << "a mission without a loadout row arms nothing";
    fighter.mission = fighter_mission_unassigned;
    record.fighterLoadoutRefill(0);
    EXPECT_EQ(fighter.loadout[0], no_item);

    fighter.mission = 0;
    record.fighterLoadoutRefill(0);
    EXPECT_EQ(fighter.loadout[0], 261) << "none of 260 aboard: the first held item named alike";
    EXPECT_EQ(fighter.loadout[1], 262);
    EXPECT_EQ(record.itemCount(260), 1) << "the replaced item went back to the stores";
    EXPECT_EQ(record.itemCount(261), 0);
    EXPECT_EQ(record.itemCount(262), 0);
}

}  // namespace
