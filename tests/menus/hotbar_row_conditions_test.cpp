// Buttons with a condition beyond their mask: the hyperspace button answers only while the command
// craft's hyperspace drive can jump, and the fleet orders button answers to the debug log whatever
// its mask says.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "menus/hotbar.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

class HotbarRowConditions : public ::testing::Test {
protected:
    void SetUp() override
    {
        slots_.craft_slots();
        player_craft = &craft_slots[0];
        // The log that was open before the test is set aside and the tests start with none,
        // because an open log changes which buttons answer.
        saved_log_ = debug_log;
        debug_log = nullptr;
    }
    void TearDown() override
    {
        // Closes only a file that a test opened itself; the saved log belongs to the rest of the
        // program and is put back still open.
        if (debug_log != nullptr && debug_log != saved_log_)
            std::fclose(debug_log);
        debug_log = saved_log_;
        cheats_enabled = 0;
        player_craft = nullptr;
    }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
    FILE* saved_log_ = nullptr;
};

TEST_F(HotbarRowConditions, TheHyperspaceButtonAnswersOnlyWhileTheDriveCanJump)
{
    struct button_case {
        const char* what;
        int id;
        int slot;
        uint8_t cheats;
        bool usable;
    };
    // All rows here carry a zero mask, and button 44 is usable with it, so a refusal of 157 comes
    // from its own condition. Cheats stand in for the drive in slot 0 but do not help slot 1.
    const button_case cases[] = {
        {"the command craft without a hyperspace drive", 157, 0, 0, false},
        {"the command craft with cheats", 157, 0, 1, true},
        {"a fighter, even with cheats", 157, 1, 1, false},
        {"another button of no conditions", 44, 0, 0, true},
    };
    for (const button_case& c : cases) {
        player_craft = &craft_slots[c.slot];
        cheats_enabled = c.cheats;
        const hotbar_button row{hotbar_kind_plain, c.id, 1, 310, 55, 12, 0, "TT_HSD"};
        EXPECT_EQ(hotbar_row_usable(row), c.usable) << c.what;
    }
}

TEST_F(HotbarRowConditions, TheFleetButtonAnswersToTheDebugLogWhateverItsMask)
{
    struct fleet_case {
        const char* what;
        int id;
        bool log_open;
        bool usable;
    };
    // The order matters: once a case opens the log it stays open for those after it, so the case
    // with a closed log comes first. The last one shows that the open log lifts the mask for id
    // 151 only, as 51 is still refused with the same mask.
    const fleet_case cases[] = {
        {"fleet orders for a pilot", 151, false, false},
        {"fleet orders for a pilot with the debug log open", 151, true, true},
        {"the command craft's button with the debug log open", 51, true, false},
    };
    kit_.record->career = 1;
    for (const fleet_case& c : cases) {
        // The log only has to be non-null, so a temporary file will do, and the C library deletes
        // it when TearDown closes it. If tmpfile fails, the log stays null and the second case
        // fails.
        if (c.log_open && debug_log == nullptr)
            debug_log = std::tmpfile();
        const hotbar_button row{hotbar_kind_plain, c.id, 584, 298, 639, 12, 0x481, "TT_FLEET"};
        EXPECT_EQ(hotbar_row_usable(row), c.usable) << c.what;
    }
}

}  // namespace
