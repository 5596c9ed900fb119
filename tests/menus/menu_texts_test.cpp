// Every menu text of the demo language file that the menus build, built as a menu: each gives
// the entries its handler's ordinals stand for, so that no choice shifts onto another action.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text_table.h"
#include "menus/popup_menu.h"
#include "support/screen_size.h"
#include "world/command_state.h"

namespace {

const std::filesystem::path texts_source_root = DEEPFIELD_SOURCE_DIR;

struct texts_case {
    const char* key;
    // Counts selectable items only. A text with 0 holds just a heading, to which the menu code
    // adds entries of its own.
    int entries;
};

// The entries each text must give; the fragments give the one entry they add to a built menu.
constexpr texts_case texts_cases[] = {
    {"MENU_QUIT_SAVE_RESUME", 1},  {"MENU_QUIT_SAVE_RESTORE", 1}, {"MENU_SHIELD_SET", 5},
    {"MENU_NO_SHIELD_PWR", 5},     {"MENU_CLOAK_SET", 2},         {"MENU_REACTOR_SET", 2},
    {"MENU_ENGINE_SET", 2},        {"MENU_MISSION", 2},           {"MENU_IOD_SET", 12},
    {"MENU_PTA_SET", 11},          {"MENU_COMMLINK", 3},          {"MENU_COM_DELAY", 10},
    {"MENU_COM_LINES", 7},         {"MENU_COM_ICONS", 8},         {"MENU_CC_TOP", 0},
    {"MENU_CC_FLEET", 1},          {"MENU_CC_SHUTTLES", 1},       {"MENU_CC_FIGHTERS", 1},
    {"MENU_CC_ORDERS", 1},         {"MENU_CC_TARGET", 1},         {"MENU_CC_SYSTEMS", 1},
    {"MENU_SELECT_FIGHTERS", 0},   {"MENU_SELECT_SHUTTLES", 0},   {"MENU_SELECT_CRAFT_ALL", 1},
    {"MENU_SELECT_CRAFT_NONE", 1}, {"MENU_SELECT_CRAFT_ORDERS", 1}, {"MENU_CVD_PERSON_CLASS", 2},
    {"MENU_OFFICER", 9},           {"MENU_PILOT", 8},             {"MENU_TAC_TARGETS", 9},
    {"MENU_NAV_TARGETS", 4},       {"MENU_FLEET_ORDERS", 0},      {"MENU_OBJECTS_IN_REGION", 1},
    {"MENU_RECENTLY_ORDERED", 1},  {"MENU_PROBE_SELECT", 10},     {"MENU_MINE_LAUNCH", 2},
    {"MENU_DETACH_CONFIRM", 2},    {"MENU_ORDERS_SYSTEM", 1},     {"MENU_PRIORITY_ADD", 1},
    {"MENU_MISSILE_SELECT", 1},    {"MENU_CANCEL_FATAL", 1},      {"MENU_FATAL_DESIGNATE", 1},
    {"MENU_CLEAR_NAV_ROUTE", 1},   {"MENU_DRONE_UNLOAD_CARGO", 1},
};

class MenuTexts : public testing::Test {
protected:
    // The counts are checked against the language file in the data tree, so an edit to that file
    // can fail this test. If loading fails, the test body does not run.
    void SetUp() override
    {
        ASSERT_EQ(text_table_load_file((texts_source_root / "data/tree/data/LANGUAGE.LNG").c_str()), 0);
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        text_table_free();
    }

    test_support::ScreenSizeScope screen_{640, 480};
};

// Builds the text as a standard menu and counts what can be chosen, leaving out titles and
// separators, since a handler's ordinals skip them too. The count is taken before menu_close_all,
// after which the menu must not be touched. Closing it also gives the next text an empty start.
int texts_entries(const char* text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(nullptr, menu, text, 100, 100, false);
    int entries = 0;
    for (int i = 0; i < menu->count; ++i)
        entries += menu->items[static_cast<size_t>(i)].selectable() ? 1 : 0;
    menu_close_all();
    return entries;
}

}  // namespace

TEST_F(MenuTexts, EachMenuTextGivesTheEntriesItsActionsNumber)
{
    for (const texts_case& c : texts_cases) {
        const char* const text = text_lookup(c.key);
        // This compares pointers, not characters: a lookup that finds nothing hands back the key
        // it was given. Being fatal, it stops at the first missing key, while a wrong count lets
        // the loop go on to the remaining texts.
        ASSERT_NE(text, c.key) << c.key << " is missing";
        EXPECT_EQ(texts_entries(text), c.entries) << c.key << ": " << text;
    }
    // For this text just one selectable entry is required; further ones are allowed.
    EXPECT_GE(texts_entries(text_lookup("MENU_CLOAK_LOCKED")), 1);
}
