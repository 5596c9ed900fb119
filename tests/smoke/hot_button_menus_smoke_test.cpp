// In instant action the pointer resting on the shield button shows its tool-tip; a click opens the
// shield menu and holds the game still, a choice sets the shield and flight runs on; the shuttles'
// button shows their lamps, the first lamp its menu and that menu's crew entry the shuttle's crew
// list; the command button's menu leads through its systems entry to the roster page and back to
// flight.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/roster_run.h"

namespace {

// At 1024 x 768 a layout unit is 1.6 pixels: the shield button (x 1-55, y 148-160) and the
// command button (x 584-639, y 310-322).
constexpr int hot_menus_shield_x = 40;
constexpr int hot_menus_shield_y = 246;
constexpr int hot_menus_command_x = 977;
constexpr int hot_menus_command_y = 505;
// The shuttles' button (x 584-639, y 274-286), the first shuttle lamp (x 915-928, y 442-454) and
// its menu's CREW entry, level with the lamp.
constexpr int hot_menus_shuttles_x = 977;
constexpr int hot_menus_shuttles_y = 448;
constexpr int hot_menus_shuttle_lamp_x = 921;
constexpr int hot_menus_shuttle_lamp_y = 448;
constexpr int hot_menus_crew_x = 850;
constexpr int hot_menus_crew_y = 445;
// The command craft menu's SYSTEMS entry, its last, level with the command button.
constexpr int hot_menus_systems_x = 875;
constexpr int hot_menus_systems_y = 505;
// The systems menu's ROSTER entry (the commander's sixth) as it opens left of the command craft
// menu.
constexpr int hot_menus_roster_x = 800;
constexpr int hot_menus_roster_y = 425;

size_t hot_menus_white(const test_support::FramePixels& pixels, size_t left, size_t top, size_t right, size_t bottom)
{
    size_t count = 0;
    for (size_t y = top; y <= bottom; ++y) {
        for (size_t x = left; x <= right; ++x) {
            const unsigned char* p = pixels.at(x, y);
            count += p[0] > 230 && p[1] > 230 && p[2] > 230 ? 1 : 0;
        }
    }
    return count;
}

// Pixels of the flight view (above the displays) that differ between two frames.
size_t hot_menus_view_changes(const std::string& a, const std::string& b)
{
    const test_support::FramePixels pa = test_support::frame_pixels(a);
    const test_support::FramePixels pb = test_support::frame_pixels(b);
    if (pa.width != 1024 || pb.width != 1024 || pa.height != 768 || pb.height != 768)
        return 0;
    size_t changed = 0;
    for (size_t y = 30; y < 500; ++y) {
        for (size_t x = 200; x < 900; ++x)
            changed += pa.at(x, y)[0] != pb.at(x, y)[0] || pa.at(x, y)[1] != pb.at(x, y)[1] ? 1 : 0;
    }
    return changed;
}

// A menu box's left edge: a column of the HUD's green, at least `least` pixels long within the
// rows, somewhere between the columns.
bool hot_menus_menu_edge(const std::string& ppm, size_t left, size_t right, size_t top, size_t bottom, size_t least)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    for (size_t x = left; x <= right; ++x) {
        size_t green = 0;
        for (size_t y = top; y <= bottom; ++y) {
            const unsigned char* p = pixels.at(x, y);
            green += p[1] > 120 && p[1] > p[0] + 40 ? 1 : 0;
        }
        if (green >= least)
            return true;
    }
    return false;
}

// The first shuttle lamp, bright or dim green, once the shuttles' button has opened their lamps.
bool hot_menus_shuttle_lamp(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    size_t green = 0;
    for (size_t y = 443; y <= 453; ++y) {
        for (size_t x = 916; x <= 927; ++x) {
            const unsigned char* p = pixels.at(x, y);
            green += p[1] > 50 && p[1] > p[0] + 30 && p[1] > p[2] + 30 ? 1 : 0;
        }
    }
    return green > 40;
}

bool hot_menus_shield_menu(const std::string& ppm)
{
    return hot_menus_menu_edge(ppm, 90, 110, 140, 250, 100);
}

bool hot_menus_flight(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    return pixels.width == 1024 && pixels.height == 768;
}


TEST(HotButtonMenusSmoke, TheShieldButtonsToolTipMenuAndChoiceAndTheSystemsMenusRoster)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_display_frames))
        << run.dir().read("game_debug.log");
    run.script().mouse_move(hot_menus_shield_x, hot_menus_shield_y);
    EXPECT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return hot_menus_flight(ppm) && hot_menus_white(test_support::frame_pixels(ppm), 40, 230, 120, 252) > 40;
    })) << "no tool-tip beside the shield button";

    // The menu opens beside the button and the view stands still under it.
    run.click_seen(hot_menus_shield_x, hot_menus_shield_y);
    std::string paused;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        if (!hot_menus_shield_menu(ppm))
            return false;
        const bool still = !paused.empty() && hot_menus_view_changes(paused, ppm) == 0;
        paused = ppm;
        return still;
    })) << "the shield menu did not show over a still game";

    // "Full": the menu closes, the weapons officer reports on the comm line and flight runs on.
    run.click_seen(120, 245);
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        return hot_menus_flight(ppm) && !hot_menus_shield_menu(ppm) && hot_menus_view_changes(paused, ppm) > 100 &&
               hot_menus_white(test_support::frame_pixels(ppm), 400, 0, 620, 18) > 100;
    })) << "the choice did not close the menu with the officer's report";

    // The shuttle's menu opens left of its lamp, its crew list left of the menu; Escape closes both.
    run.click_seen(hot_menus_shuttles_x, hot_menus_shuttles_y);
    run.script().mouse_move(600, 200);
    ASSERT_TRUE(run.wait_for_new_frame(hot_menus_shuttle_lamp)) << "no lamp of the first shuttle";
    run.click_seen(hot_menus_shuttle_lamp_x, hot_menus_shuttle_lamp_y);
    ASSERT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return hot_menus_menu_edge(ppm, 825, 840, 390, 460, 40); }))
        << "the shuttle's menu did not show";
    run.click_seen(hot_menus_crew_x, hot_menus_crew_y);
    ASSERT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return hot_menus_menu_edge(ppm, 780, 805, 400, 465, 30); }))
        << "the shuttle's crew list did not show";
    run.script().press_key(test_support::scan::escape);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return hot_menus_flight(ppm) && !hot_menus_menu_edge(ppm, 780, 870, 390, 465, 30);
    })) << "Escape left the crew menus open";

    run.click_seen(hot_menus_command_x, hot_menus_command_y);
    ASSERT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return hot_menus_menu_edge(ppm, 830, 930, 370, 515, 120); }))
        << "the command craft menu did not show";
    run.click_seen(hot_menus_systems_x, hot_menus_systems_y);
    ASSERT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return hot_menus_menu_edge(ppm, 740, 880, 300, 510, 180); }))
        << "the systems menu did not show";
    run.click_seen(hot_menus_roster_x, hot_menus_roster_y);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_roster_statistics)) << "no roster page";
    // The screen menu's first row leads back to flight.
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y,
        [](const std::string& ppm) { return hot_menus_flight(ppm) && !test_support::shows_front_end_page(ppm); }));
    std::string last;
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        const bool moved = !last.empty() && hot_menus_view_changes(last, ppm) > 100;
        last = ppm;
        return moved;
    })) << "flight did not resume";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
