/*
 * Runs popup menus against a scripted pointer. Each frame stores the pointer state, which the
 * host's window hook then hands to the menu code, and runs the hot-button bar before the menu
 * driver. Picks reach record_choice, which logs them in a list shared by all instances.
 */
#include "support/menu_frames.h"

#include "core/frame_clock.h"
#include "menus/hotbar.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "world/command_state.h"

namespace test_support {

namespace {

// Kept at file scope because the hook is a plain function pointer and cannot carry an instance.
UiWindowState menu_frames_pointer{-1, -1, 0, 0, 0, true};

UiWindowState menu_frames_window()
{
    return menu_frames_pointer;
}

}  // namespace

std::string MenuFrames::sub_menu_text = "Sub|One|Two";

MenuFrames::MenuFrames(int width, int height)
    : screen_(width, height), saved_window_(ui_host.window_state), saved_frame_ms_(frame_ms)
{
    ui_host.window_state = menu_frames_window;
    menu_frames_pointer = {-1, -1, 0, 0, 0, true};
    hotbar_buttons = hotbar_prev_buttons = 0;
    // The list is static and outlives each instance, so choices from an earlier test are dropped
    // here.
    choices().clear();
    frame_ms = 10;
}

MenuFrames::~MenuFrames()
{
    menu_close_all();
    pause_count = 0;
    ui_host.window_state = saved_window_;
    frame_ms = saved_frame_ms_;
    hotbar_buttons = hotbar_prev_buttons = 0;
}

void MenuFrames::frame(int x, int y, bool down)
{
    menu_frames_pointer = {x, y, down ? 1 : 0, 0, 0, true};
    hotbar_update();
    menus_update();
}

void MenuFrames::click(int x, int y)
{
    // The button goes up first, so the next frame is a new press even if the last one left it
    // down.
    frame(x, y, false);
    frame(x, y, true);
}

std::vector<int>& MenuFrames::choices()
{
    static std::vector<int> made;
    return made;
}

Menu* MenuFrames::record_choice(Menu* menu, int choice)
{
    choices().push_back(choice);
    if (choice != 1)
        return menu;
    Menu* const sub = menu_create(menu_style_standard);
    menu_build_from_text(nullptr, sub, sub_menu_text.c_str(), menu_anchor_x, menu_anchor_y, false);
    // The submenu records through the same handler, so choice 1 there opens another one.
    sub->handler = record_choice;
    return sub;
}

Menu* MenuFrames::open(const char* text, int x, int y, bool sort)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(nullptr, menu, text, x, y, sort);
    menu->handler = record_choice;
    return menu;
}

}  // namespace test_support
