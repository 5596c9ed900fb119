// In instant action the pointer resting on the COMMAND button shows the command craft's panel down
// to its four rows of systems; a click on the raider's contact in the target display picks it, and
// the first display then names it in a hostile's red where it showed no target.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/still_raider_mission.h"

namespace {

// At 1024 x 768 a layout unit is 1.6 pixels: the command button (x 584-639, y 310-322).
constexpr int panel_smoke_command_x = 977;
constexpr int panel_smoke_command_y = 505;
// The panel opens left of the button: each of its rows is a box whose top edge is a line of the
// menus' green across the panel.
constexpr size_t panel_smoke_left = 600;
constexpr size_t panel_smoke_right = 960;
constexpr size_t panel_smoke_top = 60;
constexpr size_t panel_smoke_bottom = 560;
constexpr size_t panel_smoke_least_line = 120;
// Header, separator, autopilot, location, levels, heading, orders, manoeuvre and (with the debug
// log open) state make nine boxes without the systems; with them a separator and four rows more.
constexpr size_t panel_smoke_least_rows = 13;
// The target display (layout x 220-419, y 344-479) and the first display's top band, where the
// picked target's name stands.
constexpr size_t pick_smoke_display_left = 352;
constexpr size_t pick_smoke_display_right = 670;
constexpr size_t pick_smoke_display_top = 556;
constexpr size_t pick_smoke_display_bottom = 766;
constexpr size_t pick_smoke_name_left = 710;
constexpr size_t pick_smoke_name_right = 1020;
constexpr size_t pick_smoke_name_top = 548;
constexpr size_t pick_smoke_name_bottom = 574;
constexpr size_t pick_smoke_least_name_pixels = 30;
// A contact is a five-pixel square; the click goes to its middle.
constexpr size_t pick_smoke_contact_half = 2;

bool panel_smoke_green(const unsigned char* p)
{
    return p[1] > 200 && p[0] < 80 && p[2] < 80;
}

bool pick_smoke_red(const unsigned char* p)
{
    return p[0] > 200 && p[1] < 40 && p[2] < 40;
}

// The panel's row boxes: rows of the frame holding a long run of green, neighbouring rows counted
// once.
size_t panel_smoke_rows(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return 0;
    size_t rows = 0;
    bool previous = false;
    for (size_t y = panel_smoke_top; y < panel_smoke_bottom; ++y) {
        size_t run = 0;
        size_t longest = 0;
        for (size_t x = panel_smoke_left; x < panel_smoke_right; ++x) {
            run = panel_smoke_green(pixels.at(x, y)) ? run + 1 : 0;
            longest = run > longest ? run : longest;
        }
        const bool line = longest >= panel_smoke_least_line;
        rows += line && !previous ? 1 : 0;
        previous = line;
    }
    return rows;
}

// The top left pixel of the first red contact in the target display.
bool pick_smoke_contact(const std::string& ppm, size_t& x, size_t& y)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    for (y = pick_smoke_display_top; y < pick_smoke_display_bottom; ++y)
        for (x = pick_smoke_display_left; x < pick_smoke_display_right; ++x) {
            if (pick_smoke_red(pixels.at(x, y)))
                return true;
        }
    return false;
}

size_t pick_smoke_name_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return 0;
    size_t red = 0;
    for (size_t y = pick_smoke_name_top; y < pick_smoke_name_bottom; ++y)
        for (size_t x = pick_smoke_name_left; x < pick_smoke_name_right; ++x)
            red += pick_smoke_red(pixels.at(x, y)) ? 1 : 0;
    return red;
}

TEST(CraftPanelPickSmoke, TheCommandPanelShowsItsSystemsAndAClickPicksTheRaiderInTheTargetDisplay)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(test_support::fly_at_still_raider(run, test_support::shows_display_frames));

    run.script().mouse_move(panel_smoke_command_x, panel_smoke_command_y);
    size_t rows = 0;
    EXPECT_TRUE(run.wait_for_new_frame([&rows](const std::string& ppm) {
        rows = panel_smoke_rows(ppm);
        return rows >= panel_smoke_least_rows;
    })) << "the command craft's panel shows " << rows << " rows";

    // Away from the buttons nothing is picked yet; then a click on the raider's contact.
    run.script().mouse_move(600, 200);
    size_t x = 0;
    size_t y = 0;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        return pick_smoke_contact(ppm, x, y) && pick_smoke_name_pixels(ppm) == 0;
    })) << "no raider in the target display, or a target named before the click";
    ASSERT_TRUE(run.click_seen(static_cast<int>(x + pick_smoke_contact_half), static_cast<int>(y + pick_smoke_contact_half)));
    EXPECT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return pick_smoke_name_pixels(ppm) >= pick_smoke_least_name_pixels; }))
        << "the click at " << x << ", " << y << " picked no target";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
