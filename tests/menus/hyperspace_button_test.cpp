// The hyperspace button answers only while the command craft's hyperspace drive can jump.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/command_switches.h"
#include "menus/hotbar.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

// TearDown runs before the kit members are destroyed, so player_craft is cleared before the kit
// that set up its slots goes away.
class HyperspaceButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        slots_.craft_slots();
        player_craft = &craft_slots[0];
    }
    void TearDown() override
    {
        cheats_enabled = 0;
        player_craft = nullptr;
    }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
};

}  // namespace

TEST_F(HyperspaceButton, AnswersOnlyWhileTheDriveCanJump)
{
    struct button_case {
        const char* what;
        int id;
        int slot;
        uint8_t cheats;
        bool usable;
    };
    // The first three rows share id 157 and differ only in slot and cheats: cheats turn the answer
    // from false to true for slot 0, yet slot 1 stays refused. Button 44 passes with the same zero
    // mask, in the state that refuses 157.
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
