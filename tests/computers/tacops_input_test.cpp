// The tactical map's keys and mouse: each command code's action and answer, and what presses,
// drags and clicks do to the camera, the selection and the view stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "computers/tacops.h"
#include "computers/tacops_flag_bits.h"
#include "computers/tacops_keys.h"
#include "computers/tacops_mouse.h"
#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "draw/view_projection.h"
#include "frontend/ui_host.h"
#include "hud/hud_input.h"
#include "hud/object_markers.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "objects/dynamic.h"
#include "support/screen_size.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

// Drives the tactical map through tacops_key and checks what it does to the zoom, cursor, view
// angles, selection and menus. Mouse input comes from a stubbed window state: frame() lets the map
// poll it with key code 0 and then keeps it as the previous state, so a press or release shows up
// as a difference between two frames. Several tests run a table of cases and call SetUp again
// within the loop to start from a known map. Contacts and zones are picked through labels that the
// tests queue by hand, in place of a drawn map.
constexpr int input_screen_w = 640;
constexpr int input_screen_h = 480;
constexpr float input_start_zoom = 1000.0f;
// The buttons are bits of one mask, so a test can hold both by combining them.
constexpr int input_left = 1;
constexpr int input_right = 2;

UiWindowState input_pointer{320, 240, 0, 0, 0, true};
bool input_shift_held = false;

UiWindowState input_window()
{
    return input_pointer;
}

// Answers for scan code 0x2A, the left shift key on a PC keyboard, and reports other keys as up.
bool input_key_held(int scan)
{
    return input_shift_held && scan == 0x2A;
}

// Sets up an open map on a 640 x 480 screen with no contacts and no button down. The region shown
// is a member, so map_region points into the fixture while a test runs.
class TacopsInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_host = ui_host;
        saved_keys = hud_key_held;
        saved_half_height = screen_half_height;
        saved_centre_y = view_center_y;
        ui_host.window_state = input_window;
        hud_key_held = input_key_held;
        input_pointer = {320, 240, 0, 0, 0, true};
        input_shift_held = false;
        // The sine table has to be filled before the map turns its view, as the angles are looked
        // up there.
        sine_table_fill();
        screen_half_height = view_center_y = input_screen_h / 2;
        // A scale of 1 both across and down keeps the projection out of the expected numbers.
        projection_matrix.m[0][0] = 1.0f;
        projection_matrix.m[1][1] = 1.0f;
        tacops_init();
        tacops_reset(1);
        map_region = &shown;
        // The start values follow tacops_init and tacops_reset, so that those two cannot overwrite
        // them.
        tacops_zoom = input_start_zoom;
        selected_object = nullptr;
        menu_redraw = 0;
        tacops_flags = tacops_flags_start;
        // Clears what the last case left of its buttons and drags; otherwise a button held there
        // could read as a release here.
        tacops_prev_buttons = 0;
        tacops_left_down = 0;
        tacops_right_down = 0;
        tacops_pan_drag = 0;
        tacops_rotate_drag = 0;
        external_view_on = 0;
        cheats_enabled = 0;
        contact_count = 0;
        // One frame with no button down, so that a test's first press is seen as a change.
        frame();
    }
    void TearDown() override
    {
        ui_host = saved_host;
        hud_key_held = saved_keys;
        screen_half_height = saved_half_height;
        view_center_y = saved_centre_y;
        tacops_clear_view_stack();
        // These pointers refer to fixture members or to a test's locals, which are about to go, so
        // none may stay behind.
        map_region = nullptr;
        selected_object = nullptr;
        tacops_object = nullptr;
        tacops_label_count = 0;
        contact_count = -1;
        cheats_enabled = 0;
        external_view_on = 0;
        menu_redraw = 0;
    }

    // One frame: the mouse poll sees the pointer, then the map keeps it as drawn.
    static void frame()
    {
        tacops_key(0);
        tacops_keep_mouse();
    }
    // One call is one frame, so a click takes two: one with the button and one without it.
    static void pointer(int x, int y, int buttons)
    {
        input_pointer.mouse_x = x;
        input_pointer.mouse_y = y;
        input_pointer.mouse_buttons = buttons;
        frame();
    }
    // A contact at a map point with its pick label at a screen point.
    void contact_at(int index, dynamic& object, const vec3d& position, int sx, int sy)
    {
        contact_list[index].object = &object;
        contact_list[index].position = position;
        // The count becomes index + 1, so contacts have to be added in order from 0. The label
        // carries the same index, which leads a pick back to this entry.
        contact_count = index + 1;
        tacops_queue_label(sx, sy, index, 0, tacops_label_contact, 0, 0, 0);
    }

    test_support::ScreenSizeScope screen{input_screen_w, input_screen_h};
    UiHost saved_host{};
    bool (*saved_keys)(int) = nullptr;
    int saved_half_height = 0;
    int saved_centre_y = 0;
    region shown{};
};

TEST_F(TacopsInputTest, EachCommandCodeActsAndAnswers)
{
    struct key_case {
        int code;
        int flags;
        int answer;
        float zoom;
        int flags_after;
        bool map_open;
    };
    const int start = tacops_flags_start;
    // An answer of 0 means the map took the key, and the code itself means it was left to others.
    // Code 51 shows both: with flag 0x400 it scrolls the panel and answers 0, without it 51 comes
    // back.
    const std::vector<key_case> cases = {
        {1, start, 0, input_start_zoom, start, true},
        {75, start, 0, input_start_zoom, start, true},
        {218, start, 0, input_start_zoom, start, true},
        {12, start, 0, 2 * input_start_zoom, start, true},
        {13, start, 0, input_start_zoom / 2, start, true},
        {28, start, 0, input_start_zoom, start ^ 0x2, true},
        {57, start, 0, input_start_zoom, start ^ 0x1, true},
        {51, start, 51, input_start_zoom, start, true},
        {52, start, 52, input_start_zoom, start, true},
        {51, start | 0x400, 0, input_start_zoom, start | 0x400, true},
        {59, start, 0, input_start_zoom, start, false},
        {67, start, 0, input_start_zoom, start, false},
        {216, start, 0, input_start_zoom, start, false},
        {231, start, 0, input_start_zoom, start, false},
        {30, start, 30, input_start_zoom, start, true},
        {116, start, 116, input_start_zoom, start, true},
    };
    for (const key_case& c : cases) {
        // A fresh start per case, because some codes close the map by clearing map_region and
        // others change the zoom or flags.
        SetUp();
        tacops_flags = c.flags;
        const int scroll = tacops_panel_scroll;
        EXPECT_EQ(tacops_key(c.code), c.answer) << c.code;
        EXPECT_EQ(tacops_zoom, c.zoom) << c.code;
        EXPECT_EQ(tacops_flags, c.flags_after) << c.code;
        EXPECT_EQ(map_region != nullptr, c.map_open) << c.code;
        // Picks out the case with flag 0x400 set, the one where the key moves the panel's text by
        // a line.
        if (c.code == 51 && c.answer == 0) {
            EXPECT_EQ(tacops_panel_scroll, scroll - 1);
        }
    }
}

TEST_F(TacopsInputTest, FunctionKeysResetTheExternalViewInsteadOfLeaving)
{
    // Codes 59 and 67 close the map in the table above. With the external view on, the whole range
    // keeps it open, drops the viewed object and goes to the far zoom.
    for (int code = 59; code <= 67; ++code) {
        SetUp();
        external_view_on = 1;
        dynamic viewed;
        viewed_object = &viewed;
        EXPECT_EQ(tacops_key(code), 0);
        EXPECT_NE(map_region, nullptr) << code;
        EXPECT_EQ(viewed_object, nullptr) << code;
        EXPECT_EQ(tacops_zoom, tacops_zoom_far) << code;
    }
}

TEST_F(TacopsInputTest, SpaceWithModifiersSetsTheLabelLevel)
{
    // Each step of 100 in the code lowers the level by one from 6 at 157: 457 is three steps on
    // and gives 3.
    const std::vector<std::pair<int, int>> cases = {{157, 6}, {257, 5}, {357, 4}, {457, 3},
                                                    {557, 2}, {657, 1}, {757, 0}};
    for (const auto& [code, level] : cases) {
        tacops_flags = 0;
        // Starting from -1, outside the expected levels, shows that level 0 is really written.
        map_zoom_level = -1;
        EXPECT_EQ(tacops_key(code), 0);
        EXPECT_EQ(map_zoom_level, level) << code;
        EXPECT_EQ(tacops_flags & 0x1, 0x1) << code;
    }
}

TEST_F(TacopsInputTest, AltXDestroysTheSelectionOnlyWithCheats)
{
    dynamic target;
    for (const uint8_t cheats : {uint8_t{0}, uint8_t{1}}) {
        cheats_enabled = cheats;
        selected_object = &target;
        // The key is answered with 0 with or without cheats; the difference is whether the
        // selection is gone afterwards.
        EXPECT_EQ(tacops_key(245), 0);
        EXPECT_EQ(selected_object == nullptr, cheats != 0) << int{cheats};
    }
}

TEST_F(TacopsInputTest, RightClickZoomsOutAndRightDragOnlyTurns)
{
    pointer(100, 100, input_right);
    pointer(100, 100, 0);
    // The zoom out happens on release, once it is clear that the press did not become a drag.
    EXPECT_EQ(tacops_zoom, 2 * input_start_zoom);

    tacops_zoom = input_start_zoom;
    const uint32_t yaw = view_yaw;
    pointer(100, 100, input_right);
    // Integer division makes this 159 pixels, slightly under a quarter of 639, which uses up part
    // of the tolerance below.
    pointer(100 + (input_screen_w - 1) / 4, 100, input_right);
    pointer(100 + (input_screen_w - 1) / 4, 100, 0);
    EXPECT_EQ(tacops_zoom, input_start_zoom);
    // A quarter of the width turns a quarter turn, short by what the whole-pixel steps drop.
    EXPECT_NEAR(static_cast<double>(view_yaw - yaw), 1073741824.0, 8388608.0);
    EXPECT_EQ(view_pitch, tacops_straight_down);
}

TEST_F(TacopsInputTest, LeftAndRightTogetherZoomDragWithoutAZoomOnRelease)
{
    pointer(100, 100, input_right);
    pointer(100, 100, input_right | input_left);
    pointer(100, 100 + input_screen_h / 8, input_right | input_left);
    // 60 pixels, an eighth of the height, add 2^29. Floats of that size lie 64 apart, so the sum
    // rounds to 2^29 + 1024, and the exact comparison holds because the expected value is rounded
    // likewise.
    const float dragged = input_start_zoom + 536870912.0f;
    EXPECT_EQ(tacops_zoom, dragged);
    // Left goes up first, then right. Neither release may count as a click, or the zoom would
    // halve or double after the drag.
    pointer(100, 100 + input_screen_h / 8, input_right);
    EXPECT_EQ(tacops_zoom, dragged);
    pointer(100, 100 + input_screen_h / 8, 0);
    EXPECT_EQ(tacops_zoom, dragged);
    EXPECT_TRUE(tacops_view_stack.empty());
}

TEST_F(TacopsInputTest, ALeftPressAfterAHotButtonClickWaitsForTheRelease)
{
    // The bar took the press in the frame before the poll.
    input_pointer.mouse_buttons = input_left;
    // Keeps the pressed button as the previous state without a poll, so the next frame sees it as
    // held, not as newly pressed.
    tacops_keep_mouse();
    // A nonzero value here marks the click as taken by the bar. The map ignores the button until
    // it is released and then clears the mark, after which a plain click works again.
    menu_redraw = 1;
    pointer(100, 100, input_left);
    pointer(100, 100, 0);
    pointer(100, 100, 0);
    EXPECT_EQ(tacops_zoom, input_start_zoom);
    EXPECT_EQ(menu_redraw, 0);
    // A plain click on an empty spot zooms in.
    pointer(100, 100, input_left);
    pointer(100, 100, 0);
    EXPECT_EQ(tacops_zoom, input_start_zoom / 2);
}

TEST_F(TacopsInputTest, ClicksOnContactsPickByTheirLabels)
{
    struct pick_case {
        const char* name;
        bool second_contact;
        bool shift;
        vec3d cursor;
        float zoom;
        bool follows;
        bool selected_first;
        bool orders_menu;
    };
    const vec3d first_at{1000.0, 0.0, 0.0};
    const vec3d second_at{1400.0, 0.0, 0.0};
    // A single contact of radius 100 is 200 across, and twice that gives 400. The cluster spans
    // 1000 - 100 to 1400 + 100, so 900 to 1500: its centre is 1200 and its zoom 600.
    const std::vector<pick_case> cases = {
        {"one contact follows at twice its size", false, false, first_at, 400.0f, true, true, true},
        {"a cluster zooms to the union box", true, false, {1200.0, 0.0, 0.0}, 600.0f, false, false, false},
        {"shift selects without moving", true, true, {0.0, 0.0, 0.0}, input_start_zoom, false, true, false},
    };
    for (const pick_case& c : cases) {
        SetUp();
        dynamic first;
        first.radius = 100.0f;
        dynamic second;
        second.radius = 100.0f;
        contact_at(0, first, first_at, 200, 200);
        // The second label lies 5 pixels from the first, close enough for one click to take in
        // both. With shift the first is chosen, being 1 pixel from the pointer against 4.
        if (c.second_contact)
            contact_at(1, second, second_at, 205, 200);
        input_shift_held = c.shift;
        pointer(201, 200, input_left);
        pointer(201, 200, 0);
        EXPECT_EQ(tacops_cursor.x, c.cursor.x) << c.name;
        EXPECT_EQ(tacops_zoom, c.zoom) << c.name;
        EXPECT_EQ(tacops_object == &first, c.follows) << c.name;
        EXPECT_EQ(selected_object == &first, c.selected_first) << c.name;
        if (c.second_contact && !c.shift) {
            EXPECT_EQ(view_pitch, tacops_straight_down) << c.name;
        }
        EXPECT_EQ(open_menus != nullptr, c.orders_menu) << c.name;
        // The first case leaves its orders menu open, which would spoil the next check of
        // open_menus. The contacts are locals of this pass, so the lists and the followed object
        // are emptied too.
        menu_close_all();
        pause_count = 0;
        contact_count = 0;
        tacops_label_count = 0;
        tacops_object = nullptr;
    }
}

TEST_F(TacopsInputTest, AClickOnAZoneOfThePlanetMapOpensItsZoneMap)
{
    pte_mzone zones[2]{};
    // The label queued below carries index 1, which must lead to the second zone of this linked
    // list.
    zones[0].next = &zones[1];
    pte_planet_record planet{};
    planet.zones = &zones[0];
    pte_planet = &planet;
    // The planet map picks a zone's label within 3 pixels across and 2 up or down.
    struct zone_case {
        const char* name;
        int x;
        int y;
        bool shift;
        bool opens;
    };
    const std::vector<zone_case> cases = {
        {"on the label", 200, 200, false, true},
        {"at the reach's corner", 203, 202, false, true},
        {"4 pixels across", 204, 200, false, false},
        {"3 pixels down", 200, 203, false, false},
        {"with shift", 200, 200, true, false},
    };
    const vec3d centre{-102400.0, 307200.0, 0.0};
    for (const zone_case& c : cases) {
        SetUp();
        tacops_mode = tacops_planet_map;
        // Start values unlike the expected ones, so that the checks on the zoom and the mode's
        // time show a real change.
        tacops_zoom = 2000000.0f;
        tacops_mode_ms = 5000;
        tacops_zone = nullptr;
        tacops_queue_label(200, 200, 1, 0, tacops_label_zone, static_cast<int>(centre.x), static_cast<int>(centre.y),
                           static_cast<int>(centre.z));
        input_shift_held = c.shift;
        pointer(c.x, c.y, input_left);
        pointer(c.x, c.y, 0);
        EXPECT_EQ(tacops_zone == &zones[1], c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(tacops_cursor.x, centre.x) << c.name;
            EXPECT_EQ(tacops_cursor.y, centre.y) << c.name;
            EXPECT_EQ(tacops_zoom, 204800.0f) << c.name;
            EXPECT_EQ(view_pitch, tacops_straight_down) << c.name;
            EXPECT_EQ(tacops_mode_ms, 0u) << c.name;
        }
        tacops_label_count = 0;
    }
    // The zones and the planet record are locals, so the globals must let go of them before the
    // test returns.
    tacops_zone = nullptr;
    pte_planet = nullptr;
}

TEST_F(TacopsInputTest, AZoomDragInTheObjectPanelKeepsItsEyeOutsideTheObject)
{
    // The panel's lower left corner at 640 x 480; the factor moves 4 per pixel from 1.
    struct drag_case {
        const char* what;
        int dy;
        float factor;
    };
    // 10 pixels down give 1 + 4 * 10 = 41. 60 would give 241 and stops at 100, while -60 would
    // give -239 and stops at 0.5.
    const std::vector<drag_case> cases = {
        {"a short pull down", 10, 41.0f},
        {"a long pull down", 60, 100.0f},
        {"a long push up", -60, 0.5f},
    };
    tacops_flags |= tacops_track_video;
    for (const drag_case& c : cases) {
        tacops_panel_zoom = 1.0f;
        // The right button goes down first and the left joins it, which starts the zoom drag; the
        // press lies inside the panel, so the panel's factor moves and not the map's zoom.
        pointer(100, 380, input_right);
        pointer(100, 380, input_right | input_left);
        pointer(100, 380 + c.dy, input_right | input_left);
        EXPECT_EQ(tacops_panel_zoom, c.factor) << c.what;
        pointer(100, 380 + c.dy, 0);
        EXPECT_EQ(tacops_zoom, input_start_zoom) << c.what;
    }
    tacops_panel_zoom = 1.0f;
}

TEST_F(TacopsInputTest, APressOnThePanelsMenuButtonOpensThePanelAndLeavesTheMapAlone)
{
    craft_slots_construct();
    craft_slots_init_controls();
    player_craft = &craft_slots[0];
    player_craft->region = &shown;
    // The menu button's middle at 640 x 480, pressed over drawn frames and released. The bar
    // steps while the map draws; the press may reach the input state before that step or only
    // after it, at the key handlers' poll.
    const int x = 31;
    const int y = 472;
    for (const bool poll_sees_it_first : {false, true}) {
        tacops_panel_page = 0;
        menu_redraw = 0;
        // No button, press, hold, release. The held frame checks that one long press does not
        // switch the page twice.
        for (const int buttons : {0, input_left, input_left, 0}) {
            input_pointer.mouse_x = x;
            input_pointer.mouse_y = y;
            input_pointer.mouse_buttons = buttons;
            // The poll runs either before or after the step that lets the bar see the press. In
            // both orders the page must open and the map must not take the click as a zoom.
            if (poll_sees_it_first)
                tacops_key(0);
            tacops_run(16);
            if (!poll_sees_it_first)
                tacops_key(0);
        }
        EXPECT_EQ(tacops_panel_page, 1) << poll_sees_it_first;
        EXPECT_EQ(tacops_zoom, input_start_zoom) << poll_sees_it_first;
    }
    // The craft slot outlives the fixture's region, so the link is cut before the player's craft
    // is let go.
    player_craft->region = nullptr;
    player_craft = nullptr;
    tacops_panel_page = 0;
    craft_slots_free_controls();
}

}  // namespace
