#include <gtest/gtest.h>

#include <string>

#include "core/diagnostics.h"
#include "menus/diagnostic_menus.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/screen_size.h"
#include "world/command_state.h"

namespace {

// The player in the command craft, with the craft slots and a screen for the menus.
class DiagnosticMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots_init_controls();
        player_craft = &craft_slots[0];
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        player_craft = nullptr;
        std::fill(std::begin(diagnostic_flags), std::end(diagnostic_flags), 0);
        craft_slots_free_controls();
    }

    static const MenuItem* entry(const Menu* menu, const std::string& text)
    {
        for (int i = 0; i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].text.rfind(text, 0) == 0)
                return &menu->items[static_cast<size_t>(i)];
        }
        return nullptr;
    }

    test_support::ScreenSizeScope screen_{640, 480};
};

}  // namespace

TEST_F(DiagnosticMenus, ASwitchEntryTogglesItsOwnFlagClosesAndShowsCheckedNextTime)
{
    struct switch_case {
        int entry;
        int flag;
        const char* text;
    };
    // Beam comes before laser in the menu, after them in the flags.
    const switch_case cases[] = {
        {7, diag_disable_collision, "DISABLE COLLISION DETECT"},
        {12, diag_disable_beam_rendering, "DISABLE BEAM RENDERING"},
        {13, diag_disable_laser_rendering, "DISABLE LASER RENDERING"},
        {18, diag_disable_icon_display, "DISABLE ICON DISPLAY"},
    };
    for (const switch_case& c : cases) {
        EXPECT_EQ(menu_diagnostic(menu_diagnostic(nullptr, 0), c.entry), nullptr) << c.text;
        EXPECT_EQ(open_menus, nullptr) << c.text;
        EXPECT_EQ(diagnostic_flags[c.flag], 1) << c.text;
        const Menu* const again = menu_diagnostic(nullptr, 0);
        const MenuItem* const shown = entry(again, c.text);
        ASSERT_NE(shown, nullptr) << c.text;
        EXPECT_EQ(shown->checked, 1) << c.text;
        menu_close_all();
    }
}

TEST_F(DiagnosticMenus, SwitchingToAStowedFighterOnlyClosesTheMenus)
{
    craft_slots[1].deploy_state = 0;
    EXPECT_EQ(menu_debug_switch_to(menu_debug_switch_to(nullptr, 0), 2), nullptr);
    EXPECT_EQ(player_craft, &craft_slots[0]);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(DiagnosticMenus, TheTargetTakesTheChosenCasteAndWithoutOneNothingChanges)
{
    debug_menu_mode = 1;
    menu_debug_set_caste(menu_debug_set_caste(nullptr, 0), 20);
    EXPECT_EQ(open_menus, nullptr) << "no target: the menus only close";
    dynamic target;
    static_cast<craft_control&>(craft_slots[0]).target = &target;
    menu_debug_set_caste(menu_debug_set_caste(nullptr, 0), 20);
    menu_debug_set_race(menu_debug_set_race(nullptr, 0), 3);
    static_cast<craft_control&>(craft_slots[0]).target = nullptr;
    EXPECT_EQ(target.side, 19) << "Hazard";
    EXPECT_EQ(target.race, 2);
}
