#include <gtest/gtest.h>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

namespace {

// The player in the command craft, looking at the tactical map.
class HotbarMapPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots_init_controls();
        player_craft = &craft_slots[0];
        view_mode = view_mode_tactical_map;
        tacops_panel_page = 0;
        tacops_flags = 0;
        tacops_exit_request = 0;
        pause_count = 0;
    }
    void TearDown() override
    {
        view_mode = 0;
        player_craft = nullptr;
        map_region = nullptr;
        tacops_panel_page = 0;
        tacops_flags = 0;
        tacops_exit_request = 0;
        pause_count = 0;
        craft_slots_free_controls();
    }

    static void press(int id) { hotbar_click(hotbar_button{0, id, 0, 0, 0, 0, 0, nullptr}); }
};

}  // namespace

TEST_F(HotbarMapPanel, ThePanelButtonsStepThePagesAndTheMapsSwitches)
{
    struct Case {
        const char* what;
        int id;
        int32_t page_before;
        int32_t flags_before;
        int32_t page_after;
        int32_t flags_after;
    };
    const Case cases[] = {
        {"menu opens the main page", 1, 0, 0, 1, 0},
        {"menu closes the main page", 1, 1, 0, 0, 0},
        {"menu from another page", 1, 3, 0, 1, 0},
        {"waypoints open", 14, 1, 0, 2, 0},
        {"waypoints close to the main page", 14, 2, 0, 1, 0},
        {"transporter opens", 15, 1, 0, 3, 0},
        {"strike opens", 16, 1, 0, 4, 0},
        {"video on", 2, 1, 0x8, 1, 0x48},
        {"video wide", 2, 1, 0x40, 1, 0x440},
        {"video off", 2, 1, 0x440, 1, 0},
        {"grid off", 3, 1, 0x48, 1, 0x40},
        {"grid on", 3, 1, 0, 1, 0x8},
    };
    for (const Case& c : cases) {
        tacops_panel_page = c.page_before;
        tacops_flags = c.flags_before;
        press(c.id);
        EXPECT_EQ(tacops_panel_page, c.page_after) << c.what;
        EXPECT_EQ(tacops_flags, c.flags_after) << c.what;
    }
}

TEST_F(HotbarMapPanel, TheHoldSetsThePauseOutrightOverTheMenusCount)
{
    struct Case {
        uint32_t before;
        uint32_t after;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}, Case{3, 0}}) {
        pause_count = c.before;
        press(4);
        EXPECT_EQ(pause_count, c.after) << c.before;
    }
}

TEST_F(HotbarMapPanel, ExitClimbsFromAnotherSurfaceToItsParentAndElseLeavesTheMap)
{
    region space{};
    region surface{};
    surface.surface_kind = 7;
    surface.parent = &space;
    struct Case {
        const char* what;
        region* shown;
        region* own;
        region* shown_after;
        uint8_t exits;
    };
    const Case cases[] = {
        {"a space region", &space, nullptr, &space, 1},
        {"the player's own surface", &surface, &surface, &surface, 1},
        {"another surface", &surface, &space, &space, 0},
    };
    for (const Case& c : cases) {
        map_region = c.shown;
        player_craft->region = c.own;
        tacops_exit_request = 0;
        press(10);
        EXPECT_EQ(map_region, c.shown_after) << c.what;
        EXPECT_EQ(tacops_exit_request, c.exits) << c.what;
    }
    player_craft->region = nullptr;
}
