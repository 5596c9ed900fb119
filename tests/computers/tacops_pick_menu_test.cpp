// A click on a lone contact opens its orders menu, and the press that opened it does not close it
// again: the hot-button bar steps while the map draws, so a press that reached the input state
// after that step is first seen by the map's poll, and only in the next frame by the bar.
#include <gtest/gtest.h>

#include "computers/tacops.h"
#include "computers/tacops_keys.h"
#include "computers/tacops_mouse.h"
#include "frontend/ui_host.h"
#include "hud/hud_input.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/dynamic.h"
#include "support/tacops_map_scope.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"

namespace {

constexpr int pick_menu_left = 1;
constexpr int pick_menu_x = 200;
constexpr int pick_menu_y = 200;

UiWindowState pick_menu_pointer{0, 0, 0, 0, 0, true};

UiWindowState pick_menu_window()
{
    return pick_menu_pointer;
}

bool pick_menu_no_key(int)
{
    return false;
}

class TacopsPickMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_host_ = ui_host;
        saved_keys_ = hud_key_held;
        ui_host.window_state = pick_menu_window;
        hud_key_held = pick_menu_no_key;
        pick_menu_pointer = {pick_menu_x, pick_menu_y, 0, 0, 0, true};
        hotbar_prev_buttons = 0;
        selected_object = nullptr;
        raider_.radius = 100.0f;
        contact_list[0].object = &raider_;
        contact_list[0].position = {1000.0, 0.0, 0.0};
        contact_count = 1;
        tacops_queue_label(pick_menu_x, pick_menu_y, 0, 0, tacops_label_contact, 0, 0, 0);
    }
    void TearDown() override
    {
        menu_close_all();
        pause_count = 0;
        selected_object = nullptr;
        tacops_object = nullptr;
        hotbar_prev_buttons = 0;
        hotbar_buttons = 0;
        ui_host = saved_host_;
        hud_key_held = saved_keys_;
    }

    static void buttons(int held) { pick_menu_pointer.mouse_buttons = held; }

    region shown_{};
    test_support::TacopsMapScope map_{shown_, 640, 480};
    dynamic raider_;
    UiHost saved_host_{};
    bool (*saved_keys_)(int) = nullptr;
};

TEST_F(TacopsPickMenuTest, TheOrdersMenuOfAClickedContactOutlivesTheBarsNextStep)
{
    buttons(pick_menu_left);
    tacops_key(0);
    ASSERT_NE(open_menus, nullptr) << "the click opened no orders menu";
    EXPECT_EQ(selected_object, &raider_);
    // The next frame: the bar steps with the button still held, then the release.
    hotbar_update();
    EXPECT_NE(open_menus, nullptr) << "the bar took the held press for a click off the menu";
    buttons(0);
    hotbar_update();
    EXPECT_NE(open_menus, nullptr) << "the release closed the menu";
}

}  // namespace
