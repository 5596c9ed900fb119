/*
 * Drives the hotbar and the menus it opens through simulated pointer frames on a 640 x 480 screen,
 * and in places by calling its functions directly. A resting pointer leads to a hint, a preview or
 * a one-frame panel; a click leads to a menu whose numbered choice changes the craft, pushes a key
 * or switches the screen. The tests share global state such as player_craft, open_menus,
 * pause_count and contact_count, which the fixture resets around each test. Objects local to a
 * test are often hooked into those globals, so they must be unhooked before the test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/command_switches.h"
#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "core/recorded_calls.h"
#include "core/text_table.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "menus/hotbar_info.h"
#include "menus/away_team.h"
#include "menus/hotbar_previews.h"
#include "menus/menu_links.h"
#include "menus/popup_menu.h"
#include "menus/setting_menus.h"
#include "menus/systems_menu.h"
#include "menus/target_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/commlink_settings.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "draw/camera_view.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/menu_frames.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/anomalies.h"
#include "world/command_state.h"
#include "menus/menu_orders.h"
#include "world/contact_list.h"
#include "world/item_models.h"
#include "world/probe_slot.h"
#include "world/waypoint_sets.h"

using test_support::MenuFrames;

namespace {

// Each line is a key, a title and the entries split by bars. Entries are numbered from 1 after the
// title, so in MENU_SHIELD_SET number 3 is Half. The quit lines have an empty title before their
// first bar.
constexpr char bar_test_texts[] =
    "MENU_SHIELD_SET Shields|Off|Quarter|Half|Three quarters|Full\n"
    "MENU_SYSTEMS Systems\n"
    "MENU_QUIT_SAVE_RESUME |Quit\n"
    "MENU_QUIT_SAVE_RESTORE |Save and quit\n"
    "MENU_PTA_SET Turrets|0|1|2|3|4|5|6|7|8|9|10\n"
    "MENU_COM_DELAY Delay|0|1|2|3|4|5|6|7|8|9\n"
    "MENU_CLOAK_SET Cloak|Engage|Disengage\n"
    "MENU_CLOAK_LOCKED Locked|Close\n"
    "MENU_COMMLINK Commlink|Delay @|Lines @|Portraits @\n"
    "MENU_IOD_SET Disruptor|0|1|2|3|4|5|6|7|8|9|10|Through the array\n";

// Where the command craft's shield button lies at 640 x 480 (x 1-55, y 148-160).
constexpr int bar_shield_x = 20;
constexpr int bar_shield_y = 150;

std::vector<int>& bar_pushed_keys()
{
    // The log is static because the key hook is a plain function pointer and has no fixture to
    // write to. It outlives each test, so SetUp empties it.
    static std::vector<int> pushed;
    return pushed;
}

int bar_record_key(int code)
{
    bar_pushed_keys().push_back(code);
    return 1;
}

// The player record of a commander aboard his command craft, the craft slots, a scripted pointer
// on a 640 x 480 screen and the menu texts.
class HotbarBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts_.write("LANGUAGE.LNG", bar_test_texts);
        // A fatal failure here skips the test body, which would otherwise look for menu texts that
        // were not loaded.
        ASSERT_EQ(text_table_load_file((texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        craft_slots_construct();
        craft_slots_init_controls();
        kit_.record->career = 0;
        kit_.record->gameMode = game_mode_campaign;
        fly(0);
        cheats_enabled = 0;
        comm_panel_mode = 0;
        hotbar_hint_row = nullptr;
        // The pointer arrives afresh: the tool-tip delay starts with the first frame.
        hotbar_last_mouse_x = -1;
        hotbar_last_mouse_y = -1;
        // A full delay together with an impossible last position keeps the rest time of an earlier
        // test from counting towards this one.
        hotbar_tooltip_timer = hotbar_tooltip_delay_ms;
        menu_push_command_key = bar_record_key;
        bar_pushed_keys().clear();
        clear_recorded_calls();
    }
    void TearDown() override
    {
        // Menus go first, while the craft controls and the texts they were built from still exist;
        // both are freed at the end.
        menu_close_all();
        pause_count = 0;
        player_craft = nullptr;
        cheats_enabled = 0;
        comm_panel_mode = 0;
        blink_on = 0;
        // Drops any page or mode saved for undoing a preview, so the next test does not restore a
        // value from this one.
        hotbar_keep_previews();
        menu_push_command_key = nullptr;
        active_screen = return_screen = 0;
        craft_slots_free_controls();
        text_table_free();
    }

    void fly(int slot) { player_craft = &craft_slots[slot]; }
    // The slot converts to its craft_control base, so writes through this reference change the
    // same object that player_craft points to.
    craft_control& control(int slot) { return craft_slots[slot]; }

    // Rests the pointer for a number of 10 ms frames; the hint row of the last one.
    const hotbar_button* rest(int x, int y, int frames_count)
    {
        const hotbar_button* named = nullptr;
        for (int i = 0; i < frames_count; ++i) {
            // Cleared before each frame, so the returned row was named by the last frame and is
            // not left over from an earlier one.
            hotbar_hint_row = nullptr;
            frames.frame(x, y, false);
            named = hotbar_hint_row;
        }
        return named;
    }

    // Clicks the middle of the front menu's entry with the number.
    void choose(int number)
    {
        // Searches by entry number, not by index, because the items also include the title, which
        // sits at index 0.
        for (int i = 0; i < front_menu->count; ++i) {
            const MenuItem& item = front_menu->items[static_cast<size_t>(i)];
            if (item.kind == menu_item_text && item.number == number) {
                // The choice may close the menu and free its items, so the point is taken first.
                const int x = (item.x1 + item.x2) / 2;
                const int y = (item.y1 + item.y2) / 2;
                frames.click(x, y);
                frames.frame(x, y, false);
                // Leaves at once because the click may have closed the menu, and the loop
                // condition would then read a menu that is gone.
                return;
            }
        }
        FAIL() << "no entry " << number;
    }

    // The rows of the panel the pointer resting on the row shows; the panel is gone afterwards.
    std::vector<std::string> panel_rows(const hotbar_button& row)
    {
        std::vector<std::string> rows;
        // Calls the hover code directly, so neither the tool-tip delay nor the pointer position
        // plays a part. A row that opens no panel gives an empty list.
        hotbar_hover_info(row);
        if (one_frame_menu == nullptr)
            return rows;
        for (int i = 0; i < one_frame_menu->count; ++i)
            rows.push_back(one_frame_menu->items[static_cast<size_t>(i)].text);
        // The texts were copied first because this frame takes the panel away.
        frames.frame(0, 0, false);
        return rows;
    }

    static bool has_row_starting(const std::vector<std::string>& rows, const std::string& start)
    {
        for (const std::string& row : rows) {
            // rfind with position 0 can match only at the very start, so this is a prefix test; a
            // row that merely contains the text does not count.
            if (row.rfind(start, 0) == 0)
                return true;
        }
        return false;
    }

    // Counts the entries that can be chosen, leaving out titles and other items that are only
    // shown.
    static int selectable(const Menu* menu)
    {
        int count = 0;
        for (int i = 0; i < menu->count; ++i)
            count += menu->items[static_cast<size_t>(i)].selectable() ? 1 : 0;
        return count;
    }

    test_support::TempDir texts_;
    test_support::CrewRecordKit kit_;
    MenuFrames frames{640, 480};
};

TEST_F(HotbarBar, MaskConditionsNeedTheirCareerCraftAndCheats)
{
    struct mask_case {
        const char* what;
        uint32_t mask;
        int16_t career;
        uint8_t deploy_state;
        uint8_t cheats;
        bool usable;
    };
    // The two masks ask for different things: with career 0, the craft in play and cheats off,
    // 0x481 passes while 0x41 fails. Turning cheats on is all that 0x41 needs to pass.
    const mask_case cases[] = {
        {"commander with the command craft in play", 0x481, 0, 1, 0, true},
        {"pilot", 0x481, 1, 1, 0, false},
        {"command craft stowed", 0x481, 0, 0, 0, false},
        {"cheats off", 0x41, 0, 1, 0, false},
        {"cheats on", 0x41, 0, 1, 1, true},
    };
    for (const mask_case& c : cases) {
        kit_.record->career = c.career;
        craft_slots[0].deploy_state = c.deploy_state;
        cheats_enabled = c.cheats;
        // The numbers after the id are left, top, right and height, not bottom: this row covers y
        // 298 to 310.
        const hotbar_button row{hotbar_kind_plain, 151, 584, 298, 639, 12, c.mask, "TT_FLEET"};
        EXPECT_EQ(hotbar_row_usable(row), c.usable) << c.what;
    }
}

TEST_F(HotbarBar, OnFootOnlyTheCheatsButtonAnswersAndOnlyWithCheats)
{
    // Slot 66 puts the player on foot, where the table has a single row. Sixty frames make 600 ms,
    // past the tool-tip delay, so the null result before cheats is not just a matter of waiting
    // too briefly.
    fly(66);
    EXPECT_EQ(rest(600, 315, 60), nullptr);
    cheats_enabled = 1;
    const hotbar_button* const named = rest(600, 315, 60);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->id, 174);
}

TEST_F(HotbarBar, TheToolTipWaitsFor500MsOfRestAndAOnePixelMoveRestartsIt)
{
    // 49 frames are 490 ms, just short of the delay. After the one-pixel move another 49 still
    // name nothing, although the pointer has been on the button for 980 ms; two more complete the
    // delay at the new spot.
    EXPECT_EQ(rest(bar_shield_x, bar_shield_y, 49), nullptr);
    EXPECT_EQ(rest(bar_shield_x + 1, bar_shield_y, 49), nullptr) << "the move restarts the delay";
    const hotbar_button* const named = rest(bar_shield_x + 1, bar_shield_y, 2);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->id, 41);
}

TEST_F(HotbarBar, RowsWithoutTextNeverNameAHintAndTheDisplayPanelsNameTheirsAtOnce)
{
    EXPECT_EQ(rest(10, 289, 80), nullptr) << "the text-less area beside the status column";
    // One frame is enough here, so these panels do not wait for the tool-tip delay.
    for (const int x : {100, 300}) {
        const hotbar_button* const named = rest(x, 400, 1);
        ASSERT_NE(named, nullptr) << x;
        EXPECT_TRUE(named->kind == hotbar_kind_navigation_panel || named->kind == hotbar_kind_target_panel);
    }
}

TEST_F(HotbarBar, AClickOpensTheShieldMenuBesideTheButtonPausedAndAChoiceSetsTheShield)
{
    fly(1);
    // A round maximum makes the result easy to check: entry 3 is Half, so the setting must become
    // 500.
    craft_slots[1].shield_max = 1000;
    // The fighter's shield button: x 1-55, y 220-232.
    frames.click(20, 225);
    ASSERT_NE(open_menus, nullptr);
    EXPECT_EQ(open_menus->items[0].text, "SHIELDS");
    EXPECT_EQ(pause_count, 1u);
    EXPECT_EQ(menu_cascade_right, 1);
    // The button ends at x 55, so a left edge of 60 or more puts the menu beside it without
    // covering it.
    EXPECT_GE(open_menus->x1, 60);
    choose(3);
    EXPECT_EQ(control(1).shield_setting, 500);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(pause_count, 0u);
}

TEST_F(HotbarBar, APressOutsideAnOpenMenuOnlyClosesIt)
{
    // The menu is opened away from the shield button, so the click below lies outside the menu and
    // over a working button.
    MenuFrames::open("Test|One|Two", 300, 100);
    frames.click(bar_shield_x, bar_shield_y);
    EXPECT_EQ(open_menus, nullptr) << "closed, and the shield button beneath did not open its menu";
    // A frame with the button still down. If it counted as a new press, the shield menu would open
    // right after the first one closed.
    frames.frame(bar_shield_x, bar_shield_y, true);
    EXPECT_EQ(open_menus, nullptr) << "the held press is not a fresh one";
}

TEST_F(HotbarBar, MessageEntryOnTheCommPanelIgnoresTheMouse)
{
    // The same click and the same rest bring up a menu and a hint in other tests, so the mode
    // alone accounts for the silence. TearDown resets it.
    comm_panel_mode = 1;
    frames.click(bar_shield_x, bar_shield_y);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(rest(bar_shield_x, bar_shield_y, 60), nullptr);
}

TEST_F(HotbarBar, TheSystemsMenuTranslatesOrdinalsThroughItsEntries)
{
    struct systems_case {
        const char* what;
        int16_t career;
        int choice;
        int key;
        int screen;
    };
    // The same number means different things by career: 2 is PERSCAN for a commander and ROSTER
    // for a pilot. A key of 0 means that no key may be pushed, and a screen of 0 that the screen
    // must not change.
    const systems_case cases[] = {
        {"commander: PERSCAN", 0, 2, 225, 0},
        {"commander: ROSTER", 0, 6, 0, screen_roster},
        {"commander: COMMLINK", 0, 8, 246, 0},
        {"pilot: ROSTER", 1, 2, 0, screen_roster},
        {"pilot: MISCON", 1, 3, 250, 0},
        {"pilot: save", 1, 6, 0, screen_profile_save},
    };
    for (const systems_case& c : cases) {
        kit_.record->career = c.career;
        bar_pushed_keys().clear();
        active_screen = 0;
        // The menu functions work in two steps: a null menu opens and returns a new one, and a
        // call with that menu and an entry number carries out the choice. A null result means the
        // menu was closed.
        Menu* const menu = menu_systems(nullptr, 0);
        EXPECT_EQ(menu_systems(menu, c.choice), nullptr) << c.what;
        EXPECT_EQ(open_menus, nullptr) << c.what;
        EXPECT_EQ(bar_pushed_keys(), c.key != 0 ? std::vector<int>{c.key} : std::vector<int>{}) << c.what;
        EXPECT_EQ(active_screen, c.screen) << c.what;
    }
}

TEST_F(HotbarBar, InInstantActionTheSystemsMenuEndsWithTheSingleQuitEntry)
{
    kit_.record->career = 1;
    const Menu* const campaign = menu_systems(nullptr, 0);
    EXPECT_EQ(selectable(campaign), 6);
    // The campaign menu is closed before the game mode changes, so the second menu is built afresh
    // and stands alone.
    menu_close_all();
    kit_.record->gameMode = game_mode_instant_action;
    const Menu* const instant = menu_systems(nullptr, 0);
    // Instant action has one entry fewer because quitting and saving before quitting are folded
    // into a single QUIT.
    EXPECT_EQ(selectable(instant), 5);
    EXPECT_EQ(instant->items[static_cast<size_t>(instant->count - 1)].text, "QUIT");
}

TEST_F(HotbarBar, TheTurretArraySetterArmsOnceAndLevelZeroDisarms)
{
    craft_control& cc = control(0);
    // The inner call opens the menu and the outer one chooses from it. Entry 1 is level 0, so a
    // level is one less than its number: 6 gives 5 and 8 gives 7.
    menu_pta_set(menu_pta_set(nullptr, 0), 6);
    EXPECT_EQ(cc.pta_level, 5);
    EXPECT_EQ(cc.weapons_armed, 1);
    menu_pta_set(menu_pta_set(nullptr, 0), 8);
    EXPECT_EQ(cc.pta_level, 7);
    // One text after two settings: the second raise found the weapons already armed and did not
    // announce them again.
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"DVV87PTO"});
    menu_pta_set(menu_pta_set(nullptr, 0), 1);
    EXPECT_EQ(cc.weapons_armed, 0);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(HotbarBar, TheMessageDelayRescalesWhatIsOnThePanel)
{
    comm_node shown;
    shown.delay = 1000;
    shown.timer = 20;
    comm_channels[3] = &shown;
    // Entry 5 is delay 4. The expected timer of 5000 equals the message's own 1000 times 4 + 1, so
    // the 20 left on the timer is replaced and not scaled.
    menu_com_delay(menu_com_delay(nullptr, 0), 5);
    // The channel must not keep pointing at the local node, so it is cleared before any check.
    comm_channels[3] = nullptr;
    EXPECT_EQ(comm_delay, 4);
    EXPECT_EQ(shown.timer, 5000);
}

TEST_F(HotbarBar, TheCloakMenuIsLockedDuringATransit)
{
    anomaly transit;
    craft_slots[0].anomaly = &transit;
    Menu* const menu = menu_cloak_set(nullptr, 0);
    // The transit is needed only while the menu opens. The locked state is kept in
    // cloak_menu_locked, so the later choices are still refused with the craft no longer in
    // transit.
    craft_slots[0].anomaly = nullptr;
    EXPECT_TRUE(cloak_menu_locked);
    EXPECT_EQ(menu->items[0].text, "LOCKED");
    EXPECT_EQ(menu_cloak_set(menu, 2), menu) << "nothing else to choose";
    EXPECT_EQ(menu_cloak_set(menu, 1), nullptr);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(HotbarBar, TheRowUnderThePointerLightsUpButNotTheAreaThatOnlySwallowsIt)
{
    // Finds the highlight by its fill colour and returns its corners, or an empty list when no row
    // was lit. The button's bottom edge of 160 is its top of 148 plus a height of 12.
    const auto lit = [this] {
        for (const test_support::hud_call& call : frames.canvas.of(test_support::hud_op::fill_rect)) {
            if (call.colour == 0xFF007F00)
                return call.at;
        }
        return std::vector<int>{};
    };
    rest(bar_shield_x, bar_shield_y, 1);
    EXPECT_EQ(lit(), (std::vector<int>{1, 148, 55, 160}));
    // Draw calls pile up on the canvas, so without this the highlight of the first row would still
    // be found.
    frames.canvas.clear();
    rest(10, 289, 1);
    EXPECT_TRUE(lit().empty());
}

TEST_F(HotbarBar, ADisplaySelectorPreviewsItsPageUntilThePointerMovesOn)
{
    craft_control& cc = control(0);
    // Both pages start on something other than 0, the page that the two selectors preview, so a
    // preview and its undoing are both visible as changes.
    cc.mfd2_page = 1;
    cc.mfd1_page = 3;
    rest(205, 424, 1);  // the navigation map selector
    EXPECT_EQ(cc.mfd2_page, 0);
    rest(430, 358, 1);  // straight on to the craft status selector
    EXPECT_EQ(cc.mfd2_page, 1) << "the map preview is undone";
    EXPECT_EQ(cc.mfd1_page, 0);
    // An empty spot of the screen: with no selector under the pointer the second preview is undone
    // as well.
    rest(320, 200, 1);
    EXPECT_EQ(cc.mfd1_page, 3);
}

TEST_F(HotbarBar, AirTargetsInSpaceShowTheBlinkingCrossAndOnAPlanetTheirMode)
{
    craft_control& cc = control(0);
    cc.target_display_mode = 2;
    // Counts red strokes, the colour of the cross that marks the mode as not available here.
    const auto red_lines = [this] {
        size_t count = 0;
        for (const test_support::hud_call& call : frames.canvas.of(test_support::hud_op::line))
            count += call.pen.argb == 0xFFFF0000 ? 1 : 0;
        return count;
    };
    for (const int blink : {0, 1}) {
        blink_on = blink;
        frames.canvas.clear();
        rest(210, 368, 1);
        // The cross is drawn in the phase where blink_on is 0, and the display mode stays 2 in
        // both phases because nothing is previewed in space.
        EXPECT_EQ(red_lines() != 0, blink == 0) << "blink " << blink;
        EXPECT_EQ(cc.target_display_mode, 2);
    }
    region surface{};
    surface.surface_kind = 7;
    craft_slots[0].region = &surface;
    frames.canvas.clear();
    rest(210, 368, 1);
    EXPECT_EQ(cc.target_display_mode, 0);
    EXPECT_EQ(red_lines(), 0u);
    // The pointer leaves the button while the region is still attached, which undoes the preview.
    // Only then is the pointer to the local region dropped.
    rest(320, 200, 1);
    craft_slots[0].region = nullptr;
    EXPECT_EQ(cc.target_display_mode, 2);
}

TEST_F(HotbarBar, EachTableHasItsRowsFromTheFirstIdToTheLast)
{
    struct table_case {
        const char* what;
        const hotbar_button* rows;
        int count;
        int first_id;
        int last_id;
    };
    // The comma expressions first seat the player in a craft and then fetch its table. Elements of
    // a braced list are evaluated in order, so each fetch sees its own craft.
    const table_case cases[] = {
        {"tactical map", hotbar_main_table(), 103, 1, 157},
        {"command craft", (fly(0), hotbar_select_table()), 102, 39, 102},
        {"fighter", (fly(1), hotbar_select_table()), 36, 41, 119},
        {"shuttle", (fly(17), hotbar_select_table()), 29, 41, 150},
        {"ground vehicle", (fly(33), hotbar_select_table()), 36, 41, 119},
        {"on foot", hotbar_on_foot_table(), 1, 174, 174},
    };
    for (const table_case& c : cases) {
        ASSERT_NE(c.rows, nullptr) << c.what;
        int count = 0;
        // The row count comes from the end marker. A table without one would send this loop past
        // its last row.
        while (c.rows[count].kind != hotbar_kind_end)
            ++count;
        EXPECT_EQ(count, c.count) << c.what;
        EXPECT_EQ(c.rows[0].id, c.first_id) << c.what;
        EXPECT_EQ(c.rows[count - 1].id, c.last_id) << c.what;
    }
}

TEST_F(HotbarBar, OnTheTacticalMapTheMapsPanelAnswers)
{
    view_mode = view_mode_tactical_map;
    const hotbar_button* const named = rest(30, 470, 60);
    // Reset before the fatal check, which would return early and leave later tests on the tactical
    // map, since TearDown does not restore view_mode.
    view_mode = 0;
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->id, 1);
}

TEST_F(HotbarBar, FighterLampsAnswerOnlyForTheFightersTheAssetLists)
{
    // The carrier lists two fighters, so the first two lamps may answer and the third may not.
    test_support::command_first_asset_class(*kit_.record,
        "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
        "    CRAFTS { fighter, alliance, F.3D, 0, 2 }\n}\n");
    struct lamp_case {
        const char* what;
        uint8_t expanded;
        int x;
        int id;
    };
    // Fighter lamp k lies at x 572 - 10k, y 295, 8 x 8.
    const lamp_case cases[] = {
        {"second fighter", 1, 566, 53},
        {"third slot of two fighters", 1, 556, 0},
        {"group folded", 0, 566, 0},
    };
    for (const lamp_case& c : cases) {
        control(0).hud_options = c.expanded;
        const hotbar_button* const row = hotbar_row_at(hotbar_select_table(), c.x, 299);
        EXPECT_EQ(row != nullptr ? row->id : 0, c.id) << c.what;
    }
}

TEST_F(HotbarBar, TheCommlinkMenuListsTheLoggedMessagesWhichLeadToTheDelayMenu)
{
    for (int i = 0; i < comm_log_line_count; ++i)
        comm_log_lines[static_cast<size_t>(i)] = "message @" + std::to_string(i);
    // Fills the log completely, the largest list the menu has to carry.
    comm_log_count = comm_log_line_count;
    Menu* const menu = menu_commlink(nullptr, 0);
    // Can be reset at once because the menu already holds the messages as its own entries.
    comm_log_count = 0;
    EXPECT_EQ(selectable(menu), 3 + comm_log_line_count);
    const MenuItem& last = menu->items[static_cast<size_t>(menu->count - 1)];
    // In the menu texts an @ marks an entry that leads to a submenu. A logged message containing
    // one must keep it as plain text, which the submenu value of 0 confirms.
    EXPECT_EQ(last.text, "MESSAGE @14") << "taken as they are, marks included";
    EXPECT_EQ(last.submenu, 0);
    // The last message stands in for them all: choosing it opens the delay menu as a child of this
    // one, so the parent stays open.
    Menu* const delay = menu_commlink(menu, 3 + comm_log_line_count);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->items[0].text, "DELAY");
    EXPECT_EQ(delay->parent, menu);
}

TEST_F(HotbarBar, RestingOnAMountOrAnIdleProbeNamesItAndOnAnEmptyCraftSlotSaysSo)
{
    std::vector<ItemDef> items(item_def_count);
    std::strcpy(items[120].name, "Lance");
    // The global table points into the local vector until the end of the test, where it is set
    // back to null.
    item_defs = items.data();
    kit_.record->weaponLoad[3] = no_item;
    kit_.record->weaponLoad[4] = 120;
    probe_slot* const probes = craft_slots[0].probe_slots;
    probes[0].state = PROBE_READY;
    probes[0].item = PROBE_LONG_RANGE;
    probes[1].state = PROBE_NONE;
    char label[96];
    // The expected text is made by the same function the hotbar's data relies on, then framed by a
    // space on each side like the item name.
    probe_label(label, 0);
    const std::string ready_probe = std::string(" ") + label + " ";
    struct Case {
        const char* what;
        hotbar_button row;
        std::string text;
        uint32_t colour;
    };
    // Row ids select the slot: mount 113 reads weaponLoad[3] and 114 reads weaponLoad[4], while
    // lamps 140 and 141 read probes 0 and 1. The rectangles are zero because the rows are handed
    // over directly.
    const Case cases[] = {
        {"empty mount", {hotbar_kind_mount, 113, 0, 0, 0, 0, 0, nullptr}, "HUD_WEP_EMPTY", hotbar_info_empty_colour},
        {"loaded mount", {hotbar_kind_mount, 114, 0, 0, 0, 0, 0, nullptr}, " Lance ", hotbar_info_colour_shown},
        {"ready probe", {hotbar_kind_probe_lamp, 140, 0, 0, 0, 0, 0, nullptr}, ready_probe, hotbar_info_colour_shown},
        {"no probe", {hotbar_kind_probe_lamp, 141, 0, 0, 0, 0, 0, nullptr}, "HUD_WEP_EMPTY", hotbar_info_empty_colour},
        {"fighter slot without a class", {hotbar_kind_fighter_lamp, 52, 0, 0, 0, 0, 0, nullptr}, "TT_EMPTY",
         hotbar_info_empty_colour},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a row that writes nothing cannot pass on the text of the case
        // before.
        hotbar_info_text[0] = '\0';
        menu_anchor_x = 300;
        menu_anchor_y = 200;
        hotbar_hover_info(c.row);
        EXPECT_EQ(std::string(hotbar_info_text), c.text) << c.what;
        EXPECT_EQ(hotbar_info_colour, c.colour) << c.what;
        EXPECT_EQ(hotbar_info_x, 300) << c.what;
        EXPECT_EQ(one_frame_menu, nullptr) << c.what;
    }
    hotbar_info_text[0] = '\0';
    probes[0].clear();
    probes[1].clear();
    item_defs = nullptr;
}

TEST_F(HotbarBar, ACraftInPlayOrALaunchedProbeShowsOnePanelAtATime)
{
    dynamic probe;
    probe_slot& launched = craft_slots[0].probe_slots[2];
    launched.state = PROBE_TRAVELLING;
    launched.item = PROBE_LONG_RANGE;
    // The slot borrows the local probe object; clearing the slot at the end drops the pointer
    // before the object is destroyed.
    launched.object = &probe;
    launched.launch_word = 2;
    control(1).deploy_state = 1;
    struct Case {
        const char* what;
        hotbar_button row;
        std::string row_text;
    };
    const Case cases[] = {
        {"launched probe", {hotbar_kind_probe_lamp, 142, 0, 0, 0, 0, 0, nullptr}, "HUD_P_JUMPS: 2/8"},
        {"fighter in flight", {hotbar_kind_fighter_lamp, 52, 500, 300, 508, 8, 0, nullptr}, "TT_ORDERS:\t"},
    };
    for (const Case& c : cases) {
        hotbar_hover_info(c.row);
        Menu* const panel = one_frame_menu;
        ASSERT_NE(panel, nullptr) << c.what;
        bool found = false;
        for (int i = 0; i < panel->count; ++i)
            found = found || panel->items[static_cast<size_t>(i)].text.rfind(c.row_text, 0) == 0;
        EXPECT_TRUE(found) << c.what;
        // A second hover before the next frame must leave the waiting panel in place, otherwise
        // panels would pile up while the pointer rests.
        hotbar_hover_info(c.row);
        EXPECT_EQ(one_frame_menu, panel) << c.what << ": no second panel while one waits";
        EXPECT_EQ(pause_count, 0u) << c.what;
        // One frame shows the panel and removes it. It never pauses the game, unlike a menu opened
        // by a click.
        frames.frame(0, 0, false);
        EXPECT_EQ(one_frame_menu, nullptr) << c.what;
    }
    launched.clear();
    control(1).deploy_state = 0;
}

TEST_F(HotbarBar, TheTargetModeButtonsOpenTheTargetMenuOnlyWhereTheirModeApplies)
{
    struct Case {
        const char* what;
        int id;
        bool planet;
        bool opens;
        int mode;
    };
    const Case cases[] = {
        {"space targets in space", 158, false, true, 2},
        {"air targets on a planet", 159, true, true, 0},
        {"ground targets on a planet", 160, true, true, 1},
        {"air targets in space", 159, false, false, 5},
        {"space targets on a planet", 158, true, false, 5},
    };
    test_support::ObjectKit world;
    world.regions({"Sol", "Terra"});
    region* const space = world.region_named("Sol");
    region* const surface = world.region_named("Terra");
    surface->surface_kind = 7;
    for (const Case& c : cases) {
        player_craft->region = c.planet ? surface : space;
        // None of the opening cases ends in mode 5, so finding it unchanged shows that the click
        // was ignored.
        control(0).target_display_mode = 5;
        pending_order = 0;
        // Kinds and ids run in step: ids 158, 159 and 160 give kinds 14, 15 and 16.
        hotbar_click(hotbar_button{14 + (c.id - 158), c.id, 201, 352, 219, 13, 0, nullptr});
        EXPECT_EQ(open_menus != nullptr, c.opens) << c.what;
        if (c.opens) {
            EXPECT_EQ(open_menus->handler, &menu_tac_targets) << c.what;
            EXPECT_EQ(pending_order, pending_take_target) << c.what;
            EXPECT_EQ(menu_region, player_craft->region) << c.what;
        }
        EXPECT_EQ(control(0).target_display_mode, c.mode) << c.what;
        menu_close_all();
    }
    // The regions belong to the local kit, so both pointers to them are cleared before it goes.
    player_craft->region = nullptr;
    menu_region = nullptr;
    pending_order = 0;
}

TEST_F(HotbarBar, ChangingTheTargetModeRebuildsTheContactListAndKeepingItDoesNot)
{
    const hotbar_button list_row{17, 161, 0, 0, 0, 0, 0, nullptr};
    struct Case {
        const char* what;
        int mode_before;
        void (*act)(const hotbar_button& row);
        int mode_after;
        int contacts_after;
    };
    // The count starts at 5 and turns to -1 when a rebuild is requested. Going from mode 0 to 3
    // asks for one; previewing mode 3 while it is already shown does not.
    const Case cases[] = {
        {"preview of the list", 0, [](const hotbar_button& row) { hotbar_hover_preview(row); }, 3, -1},
        {"preview of the mode shown", 3, [](const hotbar_button& row) { hotbar_hover_preview(row); }, 3, 5},
        {"click on the list", 1, [](const hotbar_button& row) { hotbar_click(row); }, 3, -1},
    };
    for (const Case& c : cases) {
        control(0).target_display_mode = static_cast<uint8_t>(c.mode_before);
        contact_count = 5;
        c.act(list_row);
        EXPECT_EQ(control(0).target_display_mode, c.mode_after) << c.what;
        EXPECT_EQ(contact_count, c.contacts_after) << c.what;
        contact_count = 5;
        hotbar_restore_previews(hotbar_restore_all);
        // Only the case starting in mode 0 has a preview to undo: it returns to 0 and asks for
        // another rebuild. The click from mode 1 is final, so restoring leaves mode 3 and the
        // count of 5 alone.
        EXPECT_EQ(control(0).target_display_mode, c.mode_before == 0 ? 0 : c.mode_after) << c.what;
        EXPECT_EQ(contact_count, c.mode_before == 0 ? -1 : 5) << c.what << ": restored";
        // Forgets what was saved, so one case's old mode is not restored in the next.
        hotbar_keep_previews();
    }
    contact_count = 0;
}

}  // namespace

namespace {

// These rows are passed straight to the hover code, so panel tests depend neither on the tables
// nor on which lamps are visible. Their ids decide the craft: 51 the command craft, 52 slot 1, 68
// slot 17.
const hotbar_button bar_command_lamp{hotbar_kind_plain, 51, 584, 310, 639, 12, 0, nullptr};
const hotbar_button bar_first_fighter_lamp{hotbar_kind_fighter_lamp, 52, 572, 295, 580, 8, 0, nullptr};
const hotbar_button bar_first_shuttle_lamp{hotbar_kind_shuttle_lamp, 68, 572, 276, 580, 8, 0, nullptr};

}  // namespace

// Each kind of craft shows its own rows: a fighter its crew in the cockpit, a shuttle the people
// who stay aboard when its away team leaves, the command craft its four rows of systems.
TEST_F(HotbarBar, ACraftsPanelShowsTheRowsOfItsKind)
{
    // The carrier lists one fighter and one shuttle, and each of them has a class of its own in
    // the same text, so both lamps lead to a real craft.
    test_support::command_first_asset_class(*kit_.record,
        "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
        "    CRAFTS { fighter, alliance, F.3D, 0, 1 }\n    CRAFTS { shuttle, alliance, S.3D, 0, 1 }\n}\n"
        "CLASS\n{\n    ASSET { fighter, alliance, F, F.3D, 0 }\n}\n"
        "CLASS\n{\n    ASSET { shuttle, alliance, S, S.3D, 0 }\n}\n");
    auto& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_FC_PILOT, room_first_fighter, 80);
    // Distinct values make a swapped column show up: the expected row reads FF 5 from the ailment,
    // AI 70 from the skill, CK 3 from the kills, and DF 40 and BA 50 from the two ratings.
    pilot.ailment = 5;
    pilot.skill = 70;
    pilot.kills = 3;
    pilot.ratingDF = 40;
    pilot.ratingBA = 50;
    // Three marines (crew ids 77-79 at positions 87-89) hold the first shuttle's seats: one sits
    // aboard, one sits aboard on the away team, one is elsewhere.
    kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_SC, room_first_shuttle);
    kit_.place<MARINE1_CLASS>(88, 78, ASSIGN_SC, room_first_shuttle);
    kit_.place<MARINE1_CLASS>(89, 79, ASSIGN_SC, 3);
    // Of the three seat holders, 78 is leaving and 79 is in another room, so only 77 remains and
    // the panel must say TT_PERSONNEL: 1.
    ASSERT_TRUE(away_team_add(control(17), 78));
    // A craft has to be in play to get a panel with rows.
    for (const int slot : {0, 1, 17})
        control(slot).deploy_state = 1;
    struct panel_case {
        const char* what;
        const hotbar_button* row;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const panel_case cases[] = {
        {"fighter", &bar_first_fighter_lamp, {"TT_PILOT\t\tFF:5 LF:80 AI:70 CK:3 DF:40 BA:50", "TT_WEAPONS\t"},
         {"TT_CO_PILOT", "TT_PERSONNEL", "SRE:"}},
        {"shuttle", &bar_first_shuttle_lamp, {"TT_PERSONNEL: 1", "TT_CARGO: 0"}, {"TT_PILOT", "SRE:"}},
        {"command craft", &bar_command_lamp, {"A/P: ", "SRE: ", "WEA: ", "EMD: ", "HJ: "}, {"TT_PILOT", "TT_PERSONNEL"}},
    };
    for (const panel_case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> rows = panel_rows(*c.row);
        for (const std::string& start : c.present)
            EXPECT_TRUE(has_row_starting(rows, start)) << start;
        for (const std::string& start : c.absent)
            EXPECT_FALSE(has_row_starting(rows, start)) << start;
    }
    for (const int slot : {0, 1, 17})
        control(slot).deploy_state = 0;
    away_team_remove(control(17), 78);
    asset_manager.parse("");
}

TEST_F(HotbarBar, TheCommandCraftsSystemRowsReadItsSwitchesBeamCloakAndDrive)
{
    objdef type{};
    // With a recharge time of 1000 and 250 still to go, the drive is 75 per cent ready, shown as
    // HJ: 075%.
    type.jump_recharge_ms = 1000;
    dynamic held;
    craft_slot& ship = craft_slots[0];
    craft_control& cc = control(0);
    ship.objdef = &type;
    ship.jump_recharge = 250;
    ship.coll_flags = 0x80;
    // The beam reads LOCKED while both ends point at each other. Both links are dropped later to
    // get OFF from the same panel.
    ship.towing = &held;
    held.towed_by = &ship;
    cc.deploy_state = 1;
    cc.solar_input = 40;
    cc.weapons_armed = 1;
    // Half of a full charge, judging by the 050% expected for IOD.
    cc.weapon_charge = 15000;
    cc.throttle = 120;
    kit_.record->cargo[58] = 2;
    struct cloak_case {
        const char* what;
        int32_t cloak;
        int32_t time_ms;
        int blink;
        const char* expected;
    };
    // The expected clocks fit 12 seconds added to time_ms: 500 gives 12.5 s, shown as 00:12, and
    // -5000 gives 7 s, shown as 00 07. With time left, blinking hides just the colon; once time_ms
    // is negative, the whole clock vanishes in the off phase.
    const cloak_case cases[] = {
        {"not cloaked", 0, 500, 0, "EMD: ON\tTRB: LOCKED\tCLOAK: --:--"},
        {"cloaked", 2, 500, 0, "EMD: ON\tTRB: LOCKED\tCLOAK: 00:12"},
        {"cloaking, colon blinking", 1, 500, 1, "EMD: ON\tTRB: LOCKED\tCLOAK: 00 12"},
        {"last seconds, blinked off", 2, -5000, 0, "EMD: ON\tTRB: LOCKED\tCLOAK: "},
        {"last seconds, blinked on", 2, -5000, 1, "EMD: ON\tTRB: LOCKED\tCLOAK: 00 07"},
    };
    for (const cloak_case& c : cases) {
        SCOPED_TRACE(c.what);
        ship.cloak = c.cloak;
        cc.cloak_time_ms = c.time_ms;
        blink_on = c.blink;
        // The panel shows its rows in capitals.
        const std::vector<std::string> rows = panel_rows(bar_command_lamp);
        EXPECT_TRUE(has_row_starting(rows, "SRE: 040%\tNRE: ")) << "the solar reactor";
        EXPECT_TRUE(has_row_starting(rows, "WEA: ON\tPTA: OFF\tIOD: 050%"));
        EXPECT_TRUE(has_row_starting(rows, "HJ: 075%\tSPD: 0120\t "));
        // Compares the whole row, unlike the prefix checks above, because the blinked-off case
        // differs only in having nothing after CLOAK.
        EXPECT_NE(std::find(rows.begin(), rows.end(), c.expected), rows.end());
    }
    held.towed_by = nullptr;
    ship.towing = nullptr;
    EXPECT_TRUE(has_row_starting(panel_rows(bar_command_lamp), "EMD: ON\tTRB: OFF\t"));
    ship.cloak = 0;
    ship.objdef = nullptr;
    ship.coll_flags = 0;
    cc.deploy_state = 0;
}

// A craft on its waypoints shows the range to the waypoint it heads for, numbered from one, when
// that waypoint lies in its region; otherwise the range to its goal.
TEST_F(HotbarBar, ACraftOnItsWaypointsShowsTheRangeToTheNextOne)
{
    region here{};
    region elsewhere{};
    craft_slot& fighter = craft_slots[1];
    fighter.region = &here;
    control(1).deploy_state = 1;
    waypoint_set& set = waypoint_sets[1];
    set.kind[0] = set.kind[1] = WAYPOINT_FIXED;
    set.action[0] = set.action[1] = WAYPOINT_PROCEED;
    // Ends the list after two waypoints, at indexes 0 and 1.
    set.action[2] = WAYPOINT_EMPTY;
    set.region[0] = set.region[1] = &here;
    // Waypoint 0 is the one already reached, so the craft heads for index 1, which the panel
    // counts from one and shows as #2.
    set.active = 0;
    EXPECT_TRUE(has_row_starting(panel_rows(bar_first_fighter_lamp), "TT_WAYPOINT #2, TT_WAYPOINT_RNG:"));
    set.region[1] = &elsewhere;
    EXPECT_FALSE(has_row_starting(panel_rows(bar_first_fighter_lamp), "TT_WAYPOINT"));
    // Takes the pointers to the two local regions out of the shared waypoint set.
    waypoint_set_reset(1);
    fighter.region = nullptr;
    control(1).deploy_state = 0;
}

TEST_F(HotbarBar, TheDisplayPanelsAreOutlinedInWhiteUnderThePointer)
{
    const auto white_lines = [this] {
        int count = 0;
        for (const test_support::hud_call& call : frames.canvas.of(test_support::hud_op::line))
            count += call.colour == 0xFFFFFFFF ? 1 : 0;
        return count;
    };
    for (const int kind : {hotbar_kind_navigation_panel, hotbar_kind_target_panel, hotbar_kind_video_panel}) {
        SCOPED_TRACE(kind);
        frames.canvas.clear();
        // The id follows the kind, counting up from 100 for the navigation panel, so each display
        // is paired with its own row.
        hotbar_hover_preview({kind, 100 + kind - hotbar_kind_navigation_panel, 0, 344, 197, 135, 0, nullptr});
        EXPECT_GT(white_lines(), 0);
    }
    frames.canvas.clear();
    // A plain button gets no outline, which shows that the white lines belong to the display
    // panels and are not drawn on every hover.
    hotbar_hover_preview({hotbar_kind_plain, 41, 1, 148, 55, 12, 0, nullptr});
    EXPECT_EQ(white_lines(), 0);
}

// In the command craft the disruptor menu's last entry is the switch's check box; in other craft
// it is a plain entry that changes nothing.
TEST_F(HotbarBar, TheDisruptorSwitchIsACheckBoxOnlyInTheCommandCraft)
{
    struct switch_case {
        const char* what;
        int slot;
        uint8_t switch_before;
        bool box;
        uint8_t switch_after;
        uint8_t landing_after;
    };
    // Turning the switch on also sets landing_state from 2 to 0; turning it off leaves 2 alone. In
    // the fighter neither value changes.
    const switch_case cases[] = {
        {"command craft, switch off", 0, 0, true, 1, 0},
        {"command craft, switch on", 0, 1, true, 0, 2},
        {"fighter", 1, 0, false, 0, 2},
    };
    for (const switch_case& c : cases) {
        SCOPED_TRACE(c.what);
        fly(c.slot);
        craft_control& flown = control(c.slot);
        flown.iod_switch = c.switch_before;
        flown.landing_state = 2;
        Menu* const menu = menu_iod_set(nullptr, 0);
        const MenuItem& last = menu->items[static_cast<size_t>(menu->count - 1)];
        // Levels 0 to 10 take entries 1 to 11, which leaves 12 for the switch.
        EXPECT_EQ(last.number, 12);
        EXPECT_EQ(last.checkbox != 0, c.box);
        EXPECT_EQ(last.checked, c.box ? c.switch_before : 0);
        EXPECT_EQ(menu_iod_set(menu, 12), nullptr);
        EXPECT_EQ(open_menus, nullptr);
        EXPECT_EQ(flown.iod_switch, c.switch_after);
        EXPECT_EQ(flown.landing_state, c.landing_after);
        flown.iod_switch = 0;
        flown.landing_state = 0;
    }
}

// A click on a contact drawn in the target or navigation display picks it; anywhere else in the
// display the display takes the focus.
TEST_F(HotbarBar, AClickOnAContactInADisplayPicksItAndElsewhereTakesTheFocus)
{
    dynamic raider;
    raider.slot = -1;
    // Places one contact by hand at a known screen point, so the clicks need no scanning or
    // drawing of the world.
    contact_list[0].object = &raider;
    contact_list[0].screen_x = 300;
    contact_list[0].screen_y = 400;
    contact_count = 1;
    struct click_case {
        const char* what;
        int x;
        int y;
        const dynamic* target;
        uint8_t focus;
    };
    const click_case cases[] = {
        {"on the raider in the target display", 300, 400, &raider, 2},
        {"two pixels off", 302, 398, &raider, 2},
        {"beside it in the target display", 330, 400, nullptr, 0},
        {"in the navigation display", 100, 400, nullptr, 1},
    };
    for (const click_case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_control& cc = control(0);
        cc.mfd_toggle_a = 1;
        cc.mfd2_on = 1;
        // Clicking an empty part of a display gives 0 or 1, so a focus still at 2 means that the
        // pick left it alone.
        cc.mfd_focus = 2;
        cc.target = nullptr;
        frames.click(c.x, c.y);
        frames.frame(c.x, c.y, false);
        EXPECT_EQ(cc.target, c.target);
        EXPECT_EQ(cc.mfd_focus, c.focus);
    }
    contact_count = 0;
    // The craft must not keep the local raider as its target once the test is over.
    control(0).target = nullptr;
}

TEST_F(HotbarBar, TheScannerPageIsChosenOnlyForAnObjectItMayRead)
{
    dynamic tracked;
    control(0).target = &tracked;
    const hotbar_button scanner{24, 168, 423, 381, 441, 14, 0, "TT_SMD"};
    struct scanner_case {
        int32_t flags;
        uint8_t page;
    };
    // Page 1 is set before each click. Without the flag the click leaves it there; with 0x20000000
    // on the target, the scanner's page 2 is chosen.
    for (const scanner_case c : {scanner_case{0, 1}, scanner_case{0x20000000, 2}}) {
        tracked.flags = c.flags;
        control(0).mfd1_page = 1;
        hotbar_click(scanner);
        EXPECT_EQ(control(0).mfd1_page, c.page) << std::hex << c.flags;
    }
    control(0).target = nullptr;
}

TEST_F(HotbarBar, RestingOnTheCommlinkLineHighlightsTheCommWindow)
{
    // Cleared first, so that the shield button, the counter-example, shows that hovering elsewhere
    // does not set it. It is cleared again at the end because TearDown does not do so.
    comm_window_highlight = false;
    rest(bar_shield_x, bar_shield_y, 1);
    EXPECT_FALSE(comm_window_highlight);
    rest(320, 5, 1);
    EXPECT_TRUE(comm_window_highlight);
    comm_window_highlight = false;
}
