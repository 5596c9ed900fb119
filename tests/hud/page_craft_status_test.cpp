// The craft status page: the icon grid of each vehicle kind and the failing display system.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/object_types.h"
#include "core/random.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

// Flies the player's craft from a chosen slot, draws the craft status page into a recorder and
// looks at the icon bitmaps that come out. One test compares the number and corners of the icons
// for the command craft and for a fighter, the other checks that a badly damaged display draws no
// icons. Each test calls fly first, which points the global player_craft at a slot, and then sets
// the kind flags that fly leaves alone.
class CraftStatusPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        gamer = record.get();
        // Full health in the ship's own systems, and below in those of the fighter flown from slot
        // 2, keeps damage out of the grid test. Slot 2 belongs to fighters[1], because fighter
        // slots start at 1.
        for (ship_system& system : record->systems)
            system.health = 100;
        for (ship_system& system : record->fighters[1].systems)
            system.health = 100;
    }

    void TearDown() override
    {
        // Both globals outlive the test, while the record and the object kit they lead to go with
        // the fixture.
        player_craft = nullptr;
        gamer = nullptr;
    }

    void fly(int slot)
    {
        player_craft = &craft_slots[slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
    }

    // The top left corners of the icons drawn.
    std::vector<std::vector<int>> icon_corners() const
    {
        std::vector<std::vector<int>> corners;
        // Corners keep the order of drawing, which lets the grid test find the start of a row by
        // its index.
        for (const test_support::hud_call& call : recorder.of(hud_op::bitmap_cell))
            corners.push_back({call.at[0], call.at[1]});
        return corners;
    }

    std::unique_ptr<GAMER_CLASS> record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
};

TEST_F(CraftStatusPageTest, EachKindDrawsItsGridAroundThePagesCentre)
{
    struct Case {
        int slot;
        size_t icons;
        std::vector<int> first;
        std::vector<int> second_row;
    };
    // Page centre (539, 410); cells 24 x 20, steps 26 and 22.
    const Case cases[] = {
        {0, 22, {463, 368}, {463, 390}},
        {2, 14, {474, 380}, {474, 402}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        fly(c.slot);
        // Slot 0 is flown as the command craft and slot 2 as a fighter, so one kind flag is set in
        // each case.
        craft_control_of(player_craft)->is_command_craft = c.slot == 0;
        craft_control_of(player_craft)->is_fighter = c.slot != 0;
        craft_status_page_draw(442, 637, 346, 475);
        const std::vector<std::vector<int>> corners = icon_corners();
        // This has to stop the test on a wrong count, since front() and the row index below need
        // that many icons.
        ASSERT_EQ(corners.size(), c.icons) << c.slot;
        EXPECT_EQ(corners.front(), c.first) << c.slot;
        // With six icons to a row, index 6 is the first of the second row; with five it is index
        // 5. That icon has the same x and lies one step of 22 lower, as in 368 + 22 = 390.
        const size_t row_length = c.slot == 0 ? 6 : 5;
        EXPECT_EQ(corners[row_length], c.second_row) << c.slot;
    }
}

TEST_F(CraftStatusPageTest, ADisplaySystemBelowTenPercentShowsNothing)
{
    fly(2);
    craft_control_of(player_craft)->is_fighter = 1;
    // 9 is the highest whole health below the ten percent limit, so the test sits right at the
    // edge.
    record->fighters[1].systems[10].health = 9;
    game_srand(1);
    // The recorder is not cleared between frames, so the single check at the end covers all
    // twenty. The fixed seed makes a run repeatable.
    for (int frame = 0; frame < 20; ++frame)
        craft_status_page_draw(442, 637, 346, 475);
    EXPECT_TRUE(recorder.of(hud_op::bitmap_cell).empty());
}

}  // namespace
