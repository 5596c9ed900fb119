// The capital ship's hyperspace drive: held and installed, with its three officers on station, the
// research engineer skilled, engine and navigation power, and a sound drive train.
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
const char* const hyperjump_test_class =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        engine, 10, 0;\n    }\n"
    "    POWER\n    {\n        navigation systems, 10, 0;\n    }\n}\n";

// Serves as the index into cargo as well as the number given to setDeviceState(), since holding
// the drive and having it installed are separate conditions.
constexpr int16_t hyperjump_test_device = 435;
constexpr int hyperjump_test_drive_train[] = {2, 50, 51, 52, 54};
constexpr int hyperjump_test_research = 7;

class HyperjumpReadinessTest : public testing::Test {
protected:
    // The crew must be placed before ready() runs, because ready() writes through the pointers
    // that crewMember() returns for these three positions.
    void SetUp() override
    {
        slots_.craft_slots();
        test_support::command_first_asset_class(*kit_.record, hyperjump_test_class);
        kit_.place<FLIGHT_OFFICER_CLASS>(2, 2, ASSIGN_ON_STATION, -1);
        kit_.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, -1);
        kit_.place<RESEARCH_ENGINEER_CLASS>(hyperjump_test_research, hyperjump_test_research, ASSIGN_ON_STATION, -1);
        ready();
    }

    // Both the cheat switch and the asset classes are global, so a test that turns the cheat on
    // would otherwise make the drive ready in later tests.
    void TearDown() override
    {
        cheats_enabled = 0;
        asset_manager.parse("");
    }

    // Everything the drive needs, at the least that passes.
    void ready()
    {
        // State 2 means installed here; state 1 is held but not enough. All three officers get
        // skill 75, though only the research engineer's is put to the test, where 74 fails.
        GAMER_CLASS& record = *kit_.record;
        record.cargo[hyperjump_test_device] = 1;
        record.setDeviceState(hyperjump_test_device, 2);
        for (const int position : {2, 4, hyperjump_test_research}) {
            record.crewMember(position)->skill = 75;
            record.crewMember(position)->assignment = ASSIGN_ON_STATION;
        }
        for (int16_t& power : record.powerAllocation)
            power = 10;
        // This has to follow the loop, which sets every position to 10. Navigation passes with 5
        // while the engine needs the full 10.
        record.powerAllocation[1] = 5;
        for (const int system : hyperjump_test_drive_train)
            record.systems[system].health = 51;
    }

    GAMER_CLASS& record() { return *kit_.record; }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
};

TEST_F(HyperjumpReadinessTest, TheDriveNeedsEveryConditionAtOnce)
{
    // The lambdas capture nothing, so they convert to plain function pointers; the record reaches
    // them as an argument.
    struct hyperjump_case {
        const char* what;
        void (*spoil)(GAMER_CLASS& record);
    };
    const hyperjump_case cases[] = {
        {"no hyperspace drive", [](GAMER_CLASS& r) { r.cargo[hyperjump_test_device] = 0; }},
        {"the drive held but not installed", [](GAMER_CLASS& r) { r.setDeviceState(hyperjump_test_device, 1); }},
        {"research engineer of skill 74", [](GAMER_CLASS& r) { r.crewMember(hyperjump_test_research)->skill = 74; }},
        {"research engineer off station",
         [](GAMER_CLASS& r) { r.crewMember(hyperjump_test_research)->assignment = ASSIGN_OFF_DUTY; }},
        {"flight officer off station", [](GAMER_CLASS& r) { r.crewMember(2)->assignment = ASSIGN_OFF_DUTY; }},
        {"navigations officer off station", [](GAMER_CLASS& r) { r.crewMember(4)->assignment = ASSIGN_OFF_DUTY; }},
        {"engine power 9", [](GAMER_CLASS& r) { r.powerAllocation[0] = 9; }},
        {"navigation power 4", [](GAMER_CLASS& r) { r.powerAllocation[1] = 4; }},
    };
    // Proves the starting state passes. Otherwise each refusal below could come from some other
    // condition that was never met.
    EXPECT_TRUE(cc_hyperjump_ready(&craft_slots[0])) << "every condition at its least";
    for (const hyperjump_case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(record());
        EXPECT_FALSE(cc_hyperjump_ready(&craft_slots[0]));
        // Restores every value a case can spoil, so each case fails for its own reason alone.
        ready();
    }
}

TEST_F(HyperjumpReadinessTest, EveryDriveTrainSystemMustBeAboveHalfHealth)
{
    for (const int system : hyperjump_test_drive_train) {
        SCOPED_TRACE(system);
        // Exactly 50 is still refused and 51 passes. Each system is put back before the next, so
        // one damaged system is enough to stop the jump.
        record().systems[system].health = 50;
        EXPECT_FALSE(cc_hyperjump_ready(&craft_slots[0]));
        record().systems[system].health = 51;
    }
}

TEST_F(HyperjumpReadinessTest, OnlyTheCommandCraftJumpsAndTheCheatReadiesIt)
{
    // The record is fully ready here, so the refusal comes from the craft itself: only slot 0 may
    // jump.
    EXPECT_FALSE(cc_hyperjump_ready(&craft_slots[1]));
    EXPECT_FALSE(cc_hyperjump_ready(nullptr));
    // With the drive removed, only the cheat can explain the jump being ready. It does not extend
    // to the other craft.
    record().cargo[hyperjump_test_device] = 0;
    cheats_enabled = 1;
    EXPECT_TRUE(cc_hyperjump_ready(&craft_slots[0]));
    EXPECT_FALSE(cc_hyperjump_ready(&craft_slots[1]));
}

}  // namespace
