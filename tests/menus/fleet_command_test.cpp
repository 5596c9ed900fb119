/*
 * Exercises check_fleet_command, which decides from the player's record, crew, ship systems and
 * power whether fleet command is on. The fixture builds a ship that passes, and a test then spoils
 * one or more conditions and calls the check again. Results are read from shared globals:
 * fleet_command_state, the fleet_command_reasons array, the recorded comm texts, contact_count and
 * the recall flag of a marked craft. Because the check compares its new result with the state left
 * by the previous call, the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_switches.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/fleet_command.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/region_load.h"

namespace {

constexpr int fleet_test_tactical_power = 0;
constexpr int fleet_test_navigation_power = 1;

// A commander of rank 2 aboard the command craft with its officers at their posts, whole
// computers and power for the tactical and navigation systems; and one fleet craft with the
// fleet-command mark in a loaded region.
class FleetCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::command_first_asset_class(*kit_.record,
            "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
            "    POWER { tactical systems, 10, 1 }\n    POWER { navigation systems, 10, 1 }\n}\n");
        GAMER_CLASS& record = *kit_.record;
        record.powerAllocation[fleet_test_tactical_power] = 5;
        record.powerAllocation[fleet_test_navigation_power] = 5;
        record.career = 0;
        record.rank = 2;
        record.status = 0;
        kit_.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
        kit_.place<COMMS_OFFICER_CLASS>(3, 3, ASSIGN_ON_STATION, 3);
        kit_.place<TACTICAL_OFFICER_CLASS>(8, 8, ASSIGN_ON_STATION, 3);
        // The slots are constructed before slot 0 becomes the player's craft and gets its command
        // mark and side, so those values are written on fresh objects.
        craft_slots_construct();
        player_craft = &craft_slots[0];
        static_cast<craft_control&>(craft_slots[0]).is_command_craft = 1;
        craft_slots[0].side = 0;
        // The global list is remembered because it is about to point at a member of this fixture.
        // TearDown puts it back before that member is destroyed.
        saved_regions_ = loaded_regions;
        loaded_regions = &region_;
        region_.objects = &fleet_craft_;
        fleet_craft_.region = &region_;
        fleet_craft_.crew_index = 0;
        // Without this mark the craft would not belong to the fleet that a loss of command
        // recalls, and the recall test would have nothing to observe.
        fleet_craft_.coll_flags = fleet_command_mark;
        cheats_enabled = 0;
        fleet_command_level = 0;
        fleet_command_state = 0;
        // Cleared last, so that anything recorded while the fixture was being built is not counted
        // as an announcement by the test.
        clear_recorded_calls();
    }
    void TearDown() override
    {
        loaded_regions = saved_regions_;
        player_craft = nullptr;
        fleet_command_state = 0;
        cheats_enabled = 0;
    }

    // Back to everything in order, command off.
    void restore()
    {
        // Undoes what the spoilers of the case table change. Career, side, cheats and the script
        // level are not touched here, so a case that altered them would leak into the next one.
        GAMER_CLASS& record = *kit_.record;
        record.rank = 2;
        record.status = 0;
        // Both fields are reset because the cases spoil officers in two ways: clearing the flags
        // makes a post vacant, while changing the assignment leaves the officer in place but away
        // from it.
        for (const int post : {0, 3, 8}) {
            record.crew[static_cast<size_t>(post)]->assignment = ASSIGN_ON_STATION;
            record.crew[static_cast<size_t>(post)]->flags = PERSON_ACTIVE;
        }
        for (ship_system& system : record.systems)
            system.health = 100;
        record.powerAllocation[fleet_test_tactical_power] = 5;
        record.powerAllocation[fleet_test_navigation_power] = 5;
        // Starting from 0 means the case with everything in order has to switch command on, and a
        // failing case has to leave it off.
        fleet_command_state = 0;
    }

    // Collects the reasons in array order and skips null entries, so gaps between them do not
    // matter. With rank and computer both failing, the rank reason is expected first.
    std::vector<std::string> reasons() const
    {
        std::vector<std::string> found;
        for (const char* reason : fleet_command_reasons) {
            if (reason != nullptr)
                found.emplace_back(reason);
        }
        return found;
    }
    bool recalled() const { return (fleet_craft_.flags & DYN_FLAG_RECALL) != 0; }

    test_support::CrewRecordKit kit_;
    region region_{};
    dynamic fleet_craft_;

private:
    region* saved_regions_ = nullptr;
};

TEST_F(FleetCommand, EachFailingCheckGivesItsReasonAndTurnsCommandOff)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they reach the
        // record through the parameter.
        void (*spoil)(GAMER_CLASS& record);
        std::vector<std::string> reasons;
    };
    // Values sit close to the limits where that is useful: rank 1 fails while the fixture's rank 2
    // passes, and a health of 89 fails while 100 passes.
    const Case cases[] = {
        {"all in order", [](GAMER_CLASS&) {}, {}},
        {"rank 1", [](GAMER_CLASS& r) { r.rank = 1; }, {"SYS_FLEETC&C_NEED_RANK"}},
        {"court martial", [](GAMER_CLASS& r) { r.status = player_status_court_martial; }, {"SYS_FLEETC&C_CMA"}},
        {"off the bridge", [](GAMER_CLASS& r) { r.crew[0]->assignment = 0x7FFF; }, {"SYS_FLEETC&C_AE_OFFSTATION"}},
        {"no comms officer", [](GAMER_CLASS& r) { r.crew[3]->flags = 0; }, {"SYS_FLEETC&C_NEED_CMO"}},
        {"comms officer away", [](GAMER_CLASS& r) { r.crew[3]->assignment = 0x7FFF; },
         {"SYS_FLEETC&C_CMO_OFFSTATION"}},
        {"no tactical officer", [](GAMER_CLASS& r) { r.crew[8]->flags = 0; }, {"SYS_FLEETC&C_NEED_TO"}},
        {"tactical officer away", [](GAMER_CLASS& r) { r.crew[8]->assignment = 0x7FFF; },
         {"SYS_FLEETC&C_TO_OFFSTATION"}},
        {"main computer hit", [](GAMER_CLASS& r) { r.systems[3].health = 89; }, {"SYS_FLEETC&C_NEED_COMPUTER"}},
        {"commlink hit", [](GAMER_CLASS& r) { r.systems[4].health = 50; }, {"SYS_FLEETC&C_NEED_COMMLINK"}},
        {"tactical computer hit", [](GAMER_CLASS& r) { r.systems[12].health = 0; }, {"SYS_FLEETC&C_NEED_TACTICAL"}},
        {"navitron hit", [](GAMER_CLASS& r) { r.systems[2].health = 89; }, {"SYS_FLEETC&C_NEED_NAVITRON"}},
        {"no tactical power", [](GAMER_CLASS& r) { r.powerAllocation[fleet_test_tactical_power] = 0; },
         {"SYS_FLEETC&C_TACT_NEED_POWER"}},
        {"no navigation power", [](GAMER_CLASS& r) { r.powerAllocation[fleet_test_navigation_power] = 0; },
         {"SYS_FLEETC&C_NAV_NEED_POWER"}},
        {"rank and computer", [](GAMER_CLASS& r) { r.rank = 0; r.systems[3].health = 10; },
         {"SYS_FLEETC&C_NEED_RANK", "SYS_FLEETC&C_NEED_COMPUTER"}},
    };
    for (const Case& c : cases) {
        restore();
        c.spoil(*kit_.record);
        check_fleet_command();
        EXPECT_EQ(reasons(), c.reasons) << c.name;
        EXPECT_EQ(fleet_command_state, c.reasons.empty() ? 1 : 0) << c.name;
    }
}

TEST_F(FleetCommand, ACasteWithoutTacticalOfficersNeedsNone)
{
    // With side 13 the tactical officer's absence costs nothing, although the same assignment on
    // side 0 gives SYS_FLEETC&C_TO_OFFSTATION in the table above.
    craft_slots[0].side = 13;
    kit_.record->crew[8]->assignment = 0x7FFF;
    check_fleet_command();
    EXPECT_EQ(fleet_command_state, 1);
    EXPECT_TRUE(reasons().empty());
}

TEST_F(FleetCommand, CheatsGiveStateTwoWithNoReasonsAndNoAnnouncement)
{
    // The first check fails on rank and leaves a reason behind, so the empty list expected later
    // shows that the cheat path also clears old reasons.
    kit_.record->rank = 0;
    check_fleet_command();
    ASSERT_EQ(fleet_command_state, 0);
    cheats_enabled = 1;
    clear_recorded_calls();
    check_fleet_command();
    EXPECT_EQ(fleet_command_state, 2);
    EXPECT_TRUE(reasons().empty());
    EXPECT_TRUE(test_support::comm_texts_asked().empty());
}

TEST_F(FleetCommand, AScriptGrantSkipsEveryCheck)
{
    kit_.record->rank = 0;
    kit_.record->systems[3].health = 0;
    // Rank 0 and a dead main computer would each refuse command, yet a level of 1 yields state 1,
    // the ordinary "on" value and not the 2 that cheats give.
    fleet_command_level = 1;
    check_fleet_command();
    // Reset here because TearDown does not restore the level, and a leftover grant would affect
    // tests outside this fixture.
    fleet_command_level = 0;
    EXPECT_EQ(fleet_command_state, 1);
}

TEST_F(FleetCommand, ChangesAreAnnouncedOnceAndForceAContactRebuild)
{
    // Any count other than -1 would do; -1 is the value that requests a rebuild.
    contact_count = 3;
    check_fleet_command();
    check_fleet_command();
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"SYS_FLEETC&C_ON"});
    EXPECT_EQ(contact_count, -1);
    kit_.record->systems[3].health = 0;
    check_fleet_command();
    // The recorded texts were not cleared in between, so the list holds both changes. The second
    // check in the on state added nothing.
    EXPECT_EQ(test_support::comm_texts_asked(), (std::vector<std::string>{"SYS_FLEETC&C_ON", "SYS_FLEETC&C_OFF"}));
}

TEST_F(FleetCommand, ANonCommanderOutsideTheCommandCraftLosesItSilentlyWithOneReason)
{
    // Command has to be on first, otherwise there would be no loss that could be silent.
    check_fleet_command();
    ASSERT_EQ(fleet_command_state, 1);
    clear_recorded_calls();
    kit_.record->career = 3;
    kit_.record->rank = 0;
    static_cast<craft_control&>(craft_slots[0]).is_command_craft = 0;
    check_fleet_command();
    EXPECT_EQ(fleet_command_state, 0);
    EXPECT_EQ(reasons(), std::vector<std::string>{"SYS_FLEETC&C_NEED_RANK"});
    EXPECT_TRUE(test_support::comm_texts_asked().empty());
    EXPECT_FALSE(recalled());
}

TEST_F(FleetCommand, OnlyARankOrCourtMartialLossRecallsTheMarkedFleet)
{
    check_fleet_command();
    kit_.record->systems[3].health = 0;
    check_fleet_command();
    EXPECT_FALSE(recalled()) << "a broken computer recalls nothing";

    // The repair brings the state back to 1. A recall happens on the step from on to off, so the
    // court martial needs a fresh command to take away.
    kit_.record->systems[3].health = 100;
    check_fleet_command();
    ASSERT_EQ(fleet_command_state, 1);
    kit_.record->status = player_status_court_martial;
    check_fleet_command();
    EXPECT_TRUE(recalled());

    // The flag is cleared by hand while the court martial still stands. The state is already 0, so
    // the next check sees no loss and must not set the flag again.
    fleet_craft_.flags = 0;
    check_fleet_command();
    EXPECT_FALSE(recalled()) << "only on the frame of the loss";
}

}  // namespace
