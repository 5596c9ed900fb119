// The weapon-slot and mine grids: how many cells each vehicle shows, where, and the colour of a
// slot that is empty, loaded or chosen by the lock.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/item_defs.h"
#include "core/object_types.h"
#include "hud/hud_colour.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

// Craft slot 1 goes with record.fighters[0]: the record counts fighters from 0, while slot 0 is
// the command craft.
constexpr int grid_test_fighter = 1;
constexpr int16_t grid_test_item = 310;

// Puts the player into one kind of vehicle, draws a grid into the recorder and inspects the filled
// rectangles, one for each cell.
class WeaponGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        // Every slot starts empty, so a test sees only the items it loads itself.
        for (int16_t& item : record.fighters[0].loadout)
            item = no_item;
        player_craft = &craft_slots[grid_test_fighter];
    }

    void TearDown() override { player_craft = nullptr; }

    // Looked up afresh on each call, because be() may move the player to another craft slot.
    craft_control& control() { return *craft_control_of(player_craft); }

    // Neither flag set means a shuttle, which stays in the fighter's craft slot. Bit 0x10 of
    // hud_options switches the weapon grid on; without it nothing would be drawn.
    void be(bool command_craft, bool fighter)
    {
        player_craft = &craft_slots[command_craft ? 0 : grid_test_fighter];
        control().is_command_craft = command_craft ? 1 : 0;
        control().is_fighter = fighter ? 1 : 0;
        control().is_shuttle = !command_craft && !fighter ? 1 : 0;
        control().hud_options = 0x10;
    }

    // Cells are counted in drawing order, and at() throws if the grid drew fewer than asked for.
    uint32_t cell_colour(int cell) const { return recorder.of(hud_op::fill_rect).at(cell).colour; }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    // Refers into the kit, so the kit has to be declared first.
    GAMER_CLASS& record = *kit.record;
    test_support::HudRecorder recorder;
};

// Checks the number of cells, where the first and last lie, and that the last cell's number is
// written.
TEST_F(WeaponGridTest, EachVehicleShowsItsSlotsInRowsOfTen)
{
    struct Case {
        bool command_craft;
        bool fighter;
        size_t cells;
        int first_top;   // the first row's top: the fighter's single row halfway between the command craft's two
        int last_left;
    };
    // Cells are 12 apart and the first is one step right of the given 50, at 62; the tenth in a
    // row is therefore at 50 + 120 = 170.
    const Case cases[] = {
        {true, false, 20, 290, 50 + 10 * 12},
        {false, true, 10, 295, 50 + 10 * 12},
        {false, false, 1, 290, 62},  // a shuttle has no slots, yet slot 0 is drawn once
    };
    for (const Case& c : cases) {
        be(c.command_craft, c.fighter);
        // Without this the fighter's 10 cells would be counted on top of the command craft's 20.
        recorder.clear();
        weapon_slot_grid_draw(50, 290, 36);
        const auto cells = recorder.of(hud_op::fill_rect);
        // An assertion rather than an expectation, because front() and back() below need at least
        // one cell.
        ASSERT_EQ(cells.size(), c.cells) << c.command_craft << c.fighter;
        EXPECT_EQ(cells.front().at[0], 62);
        EXPECT_EQ(cells.front().at[1], c.first_top);
        EXPECT_EQ(cells.back().at[0], c.last_left);
        EXPECT_NE(recorder.text(std::to_string(c.cells)), nullptr);
    }
}

// Colour and opacity are checked apart: the mask removes the top byte, which holds the alpha.
TEST_F(WeaponGridTest, SlotsAreColouredByWhatTheyHoldAndWhetherTheLockUsesThem)
{
    be(false, true);
    record.fighters[0].loadout[1] = grid_test_item;
    record.fighters[0].loadout[2] = grid_test_item;
    // The lock's slot counts from 0 like the loadout. Slots 1 and 2 hold the same item, so only
    // the lock can make their colours differ.
    control().mtd_states[0].weapon_slot = 2;
    weapon_slot_grid_draw(50, 290, 36);
    EXPECT_EQ(cell_colour(0) & 0xFFFFFF, base_palette_argb(4) & 0xFFFFFF);
    EXPECT_EQ(cell_colour(1) & 0xFFFFFF, base_palette_argb(10) & 0xFFFFFF);
    EXPECT_EQ(cell_colour(2) & 0xFFFFFF, base_palette_argb(11) & 0xFFFFFF);
    EXPECT_EQ(cell_colour(1) >> 24, 0x40u);
}

// The grids have separate switches: the mine grid appears through show_mine_grid while hud_options
// is still 0.
TEST_F(WeaponGridTest, GridsStayHiddenUntilSwitchedOn)
{
    be(true, false);
    control().hud_options = 0;
    weapon_slot_grid_draw(50, 290, 36);
    mine_grid_draw(50, 268, 36);
    EXPECT_TRUE(recorder.calls.empty());
    control().show_mine_grid = 1;
    mine_grid_draw(50, 268, 36);
    const auto cells = recorder.of(hud_op::fill_rect);
    ASSERT_EQ(cells.size(), 10u);
    // The mine cells are more opaque than a loaded weapon cell, 0xC0 against 0x40.
    EXPECT_EQ(cells.front().colour >> 24, 0xC0u);
    EXPECT_NE(recorder.text("10"), nullptr);
}

}  // namespace
