// In instant action the tactical map of Sol is centred on Terra through its ZOOM menu; a click on
// Terra's marker opens its orders, and OBSERVE there takes the map down to Terra's planet map,
// which loads the planet's picture (its palette line in the debug log).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// At 1024 x 768: the map panel's ZOOM button (layout x 584-639, y 270-282), the region menu's
// PLANETS entry that opens above it, Terra's line in the planet list beside it, and the middle of
// the map where the picked planet's marker stands.
constexpr int observe_smoke_zoom_x = 978;
constexpr int observe_smoke_zoom_y = 441;
constexpr int observe_smoke_planets_x = 875;
constexpr int observe_smoke_planets_y = 121;
constexpr int observe_smoke_terra_x = 827;
constexpr int observe_smoke_terra_y = 440;
constexpr int observe_smoke_middle_x = 512;
constexpr int observe_smoke_middle_y = 384;
// Frames for the map to settle on Terra after the pick.
constexpr int observe_smoke_settle_frames = 20;

// Where the object menu may open around the middle of the map, left of the panel's buttons; its
// rows are boxes whose top edges are lines of the menus' green across the menu.
constexpr size_t observe_smoke_left = 200;
constexpr size_t observe_smoke_right = 920;
constexpr size_t observe_smoke_top = 150;
constexpr size_t observe_smoke_bottom = 700;
constexpr size_t observe_smoke_least_line = 80;

struct observe_smoke_line {
    size_t y;
    size_t left;
    size_t right;
};

bool observe_smoke_green(const unsigned char* p)
{
    return p[1] > 200 && p[0] < 80 && p[2] < 80;
}

// The longest run of green along the row, when it is long enough for a menu's edge.
bool observe_smoke_row_line(const test_support::FramePixels& pixels, size_t y, observe_smoke_line& line)
{
    size_t run = 0;
    size_t longest = 0;
    for (size_t x = observe_smoke_left; x < observe_smoke_right; ++x) {
        run = observe_smoke_green(pixels.at(x, y)) ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            line = {y, x + 1 - run, x};
        }
    }
    return longest >= observe_smoke_least_line;
}

// The middle of the menu's last row, OBSERVE: half a row below the last green edge, each row's top
// (the menu's bottom edge is drawn darker).
bool observe_smoke_entry(const std::string& ppm, int& x, int& y)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    std::vector<observe_smoke_line> lines;
    for (size_t row = observe_smoke_top; row < observe_smoke_bottom; ++row) {
        observe_smoke_line line{};
        if (observe_smoke_row_line(pixels, row, line) && (lines.empty() || lines.back().y + 1 < row))
            lines.push_back(line);
    }
    if (lines.size() < 3)
        return false;
    const observe_smoke_line& above = lines[lines.size() - 2];
    const observe_smoke_line& last = lines.back();
    x = static_cast<int>((last.left + last.right) / 2);
    y = static_cast<int>(last.y + (last.y - above.y) / 2);
    return true;
}

TEST(ObservePlanetSmoke, ObserveOnTerraFromTheMapOfSolShowsThePlanetMap)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "no cockpit frame";

    run.script().mouse_move(observe_smoke_middle_x, observe_smoke_middle_y);
    ASSERT_TRUE(run.press_with(test_support::scan::alt, test_support::scan::s,
        [](const std::string& ppm) { return !test_support::shows_sky_in_corners(ppm); }))
        << "no map after Alt+S";
    ASSERT_TRUE(run.click_seen(observe_smoke_zoom_x, observe_smoke_zoom_y));
    ASSERT_TRUE(run.click_seen(observe_smoke_planets_x, observe_smoke_planets_y));
    ASSERT_TRUE(run.click_seen(observe_smoke_terra_x, observe_smoke_terra_y));
    int frames = 0;
    ASSERT_TRUE(run.wait_for_new_frame([&frames](const std::string&) { return ++frames >= observe_smoke_settle_frames; }));
    EXPECT_EQ(test_support::log_line(run.dir().read("game_debug.log"), "Tacops palette"), "")
        << "a planet map before OBSERVE";

    ASSERT_TRUE(run.click_seen(observe_smoke_middle_x, observe_smoke_middle_y));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) { return observe_smoke_entry(ppm, x, y); }))
        << "no orders for Terra";
    ASSERT_TRUE(run.click_seen(x, y));
    EXPECT_TRUE(run.wait_for_log("Tacops palette TERRA")) << "OBSERVE at " << x << ", " << y;

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
