// The capital ship's jump drive: ready by its device, officers, power and drive train, and the
// fuel a jump costs without it by the installed reactor and engine upgrades.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/command_switches.h"
#include "objects/craft_slots.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/jump_readiness.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

// Engine and navigation systems at power positions 0 and 1.
const char* const jump_test_class =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        engine, 10, 0;\n    }\n"
    "    POWER\n    {\n        navigation systems, 10, 0;\n    }\n}\n";

// The tests give and take the drive through the cargo count at this index; a count of 0 makes the
// ship not ready.
constexpr int16_t jump_test_drive = 441;
// Indexes into the record's systems. Readiness and cost both look at these five, with different
// bounds: 15 fails readiness, while 19 already turns the cost to 0.
constexpr int jump_test_drive_train[] = {2, 50, 51, 52, 54};

// SetUp leaves the command craft in slot 0 ready to jump, so a test has to change just the one
// condition it is about.
class JumpReadinessTest : public testing::Test {
protected:
    void SetUp() override
    {
        slots_.craft_slots();
        test_support::command_first_asset_class(*kit_.record, jump_test_class);
        // The place numbers 2 and 4 are the ones the cases later pass to crewMember to change
        // skill and assignment.
        kit_.place<FLIGHT_OFFICER_CLASS>(2, 2, ASSIGN_ON_STATION, -1);
        kit_.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, -1);
        kit_.record->cargo[jump_test_drive] = 1;
        for (int16_t& power : kit_.record->powerAllocation)
            power = 10;
    }

    void TearDown() override
    {
        // The cheat switch and the asset manager outlive the fixture, so both are put back; a
        // switch left at 1 would ready the drive in the next test.
        cheats_enabled = 0;
        asset_manager.parse("");
    }

    GAMER_CLASS& record() { return *kit_.record; }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
};

TEST_F(JumpReadinessTest, TheDriveIsReadyWithItsOfficersPowerAndDriveTrain)
{
    struct ready_case {
        const char* what;
        int16_t drives;
        uint8_t flight_skill;
        uint8_t navigation_skill;
        int16_t navigation_assignment;
        int power_position;  // set to 4, -1 none
        int weak_system;     // at 15 percent, -1 none
        bool ready;
    };
    // One officer of skill 50 or more is enough: 10 and 60 pass, 49 and 49 fail. The later
    // refusals use skill 100 for both, so that the missing drive, the assignment or the power
    // alone can be the cause.
    const ready_case cases[] = {
        {"navigator of skill 60, flight officer of 10", 1, 10, 60, ASSIGN_ON_STATION, -1, -1, true},
        {"flight officer of skill 50 alone", 1, 50, 10, ASSIGN_ON_STATION, -1, -1, true},
        {"both below 50", 1, 49, 49, ASSIGN_ON_STATION, -1, -1, false},
        {"no jump drive", 0, 100, 100, ASSIGN_ON_STATION, -1, -1, false},
        {"navigator off station", 1, 100, 100, ASSIGN_OFF_DUTY, -1, -1, false},
        {"engine power under 5", 1, 100, 100, ASSIGN_ON_STATION, 0, -1, false},
        {"navigation power under 5", 1, 100, 100, ASSIGN_ON_STATION, 1, -1, false},
    };
    for (const ready_case& c : cases) {
        SCOPED_TRACE(c.what);
        record().cargo[jump_test_drive] = c.drives;
        record().crewMember(2)->skill = c.flight_skill;
        record().crewMember(4)->skill = c.navigation_skill;
        record().crewMember(4)->assignment = c.navigation_assignment;
        // An earlier case may have left one position at 4, which would fail the next case too.
        for (int16_t& power : record().powerAllocation)
            power = 10;
        if (c.power_position >= 0)
            record().powerAllocation[c.power_position] = 4;
        EXPECT_EQ(cc_jump_ready(&craft_slots[0]), c.ready);
    }
}

TEST_F(JumpReadinessTest, EveryDriveTrainSystemMustBeAbove15Percent)
{
    for (const int system : jump_test_drive_train) {
        SCOPED_TRACE(system);
        // 16 passes and 15 fails. Health goes back to 100 before the next system, so a single weak
        // system is tested at a time.
        record().systems[system].health = 16;
        EXPECT_TRUE(cc_jump_ready(&craft_slots[0]));
        record().systems[system].health = 15;
        EXPECT_FALSE(cc_jump_ready(&craft_slots[0]));
        record().systems[system].health = 100;
    }
}

TEST_F(JumpReadinessTest, OnlyTheCommandCraftJumpsAndTheCheatReadiesIt)
{
    EXPECT_FALSE(cc_jump_ready(&craft_slots[1]));
    EXPECT_FALSE(cc_jump_ready(nullptr));
    // Without the drive the ship would be refused, so the true answer below comes from the cheat
    // alone. The cheat does not extend to slot 1.
    record().cargo[jump_test_drive] = 0;
    cheats_enabled = 1;
    EXPECT_TRUE(cc_jump_ready(&craft_slots[0]));
    EXPECT_FALSE(cc_jump_ready(&craft_slots[1]));
}

TEST_F(JumpReadinessTest, TheCostFallsWithTheReactorAndEngineUpgrades)
{
    struct cost_case {
        uint8_t reactor;
        uint8_t engine;
        int cost;
    };
    // The rows fit 55 less 5 for each level of either upgrade: 3 and 2 give 55 - 25 = 30, and 6
    // and 5 give 0.
    const cost_case cases[] = {{0, 0, 55}, {6, 4, 5}, {3, 2, 30}, {6, 5, 0}};
    for (const cost_case& c : cases) {
        // The levels are bytes, which a stream would print as characters; int makes them readable
        // numbers.
        SCOPED_TRACE(testing::Message() << "reactor " << int{c.reactor} << " engine " << int{c.engine});
        record().upgradeLevel[0] = c.reactor;
        record().upgradeLevel[1] = c.engine;
        EXPECT_EQ(cc_jump_cost(), c.cost);
    }
}

TEST_F(JumpReadinessTest, ADriveTrainSystemBelow20PercentMakesTheJumpImpossible)
{
    for (const int system : jump_test_drive_train) {
        SCOPED_TRACE(system);
        record().systems[system].health = 20;
        EXPECT_EQ(cc_jump_cost(), 55);
        // A cost of 0 therefore has two meanings, since full upgrades give it as well. Here the
        // upgrades are untouched, as the 55 at health 20 shows.
        record().systems[system].health = 19;
        EXPECT_EQ(cc_jump_cost(), 0);
        record().systems[system].health = 100;
    }
}

}  // namespace
