// The tactical map in instant action: Alt+S replaces the scene by the map's grid, the equals key
// zooms in at the pointer and the minus key goes back out, and Alt+Q brings the scene back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/still_raider_mission.h"

namespace {

constexpr int map_smoke_minus = 0x0C;
constexpr int map_smoke_equals = 0x0D;
constexpr int map_smoke_keypad_5 = 0x4C;
// The settled grid lines are palette colour 106, (32, 48, 72), which the HDR pass brightens evenly:
// its red and green stay at these shares of its blue.
constexpr double map_smoke_red_share = 32.0 / 72.0;
constexpr double map_smoke_green_share = 48.0 / 72.0;
constexpr double map_smoke_share_reach = 0.08;
constexpr int map_smoke_least_blue = 40;
// One-pixel lines cover only a sliver of the screen; a few hundred pixels of it are plenty.
constexpr size_t map_smoke_grid_pixels = 300;
// From the farthest zoom the grid ends short of the left edge; zoomed in once it reaches it.
constexpr size_t map_smoke_edge_band = 100;

bool map_smoke_grid_pixel(const unsigned char* p)
{
    const double blue = p[2];
    if (blue < map_smoke_least_blue)
        return false;
    return std::abs(p[0] / blue - map_smoke_red_share) <= map_smoke_share_reach &&
           std::abs(p[1] / blue - map_smoke_green_share) <= map_smoke_share_reach;
}

size_t map_smoke_grid_count(const std::string& ppm, size_t columns)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t count = 0;
    for (size_t y = 0; y < pixels.height; ++y)
        for (size_t x = 0; x < pixels.width && x < columns; ++x)
            count += map_smoke_grid_pixel(pixels.at(x, y)) ? 1 : 0;
    return count;
}

// The map: grid lines and no sky box in the corners.
bool map_smoke_shows_map(const std::string& ppm)
{
    return !test_support::shows_sky_in_corners(ppm) && map_smoke_grid_count(ppm, SIZE_MAX) >= map_smoke_grid_pixels;
}

bool map_smoke_grid_at_edge(const std::string& ppm)
{
    return map_smoke_grid_count(ppm, map_smoke_edge_band) > 0;
}

// Alt is held over frames: the key is read with the modifiers held then.
void map_smoke_alt_key(const test_support::DemoGameRun& run, int key)
{
    const auto next_frame = [&run] {
        return run.wait_for_new_frame([](const std::string& ppm) { return test_support::frame_pixels(ppm).width != 0; });
    };
    run.script().key_down(test_support::scan::alt);
    EXPECT_TRUE(next_frame());
    run.script().key_down(key);
    EXPECT_TRUE(next_frame());
    run.script().key_up(key);
    run.script().key_up(test_support::scan::alt);
}

// The command panel's column of buttons, drawn in bright green above its MENU button.
bool map_smoke_panel_open(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t green = 0;
    for (size_t y = 530; y < 740 && y < pixels.height; ++y)
        for (size_t x = 0; x < 98 && x < pixels.width; ++x) {
            const unsigned char* p = pixels.at(x, y);
            green += p[1] > 200 && p[0] < 60 && p[2] < 60 ? 1 : 0;
        }
    return green >= 400;
}

// The map from the farthest zoom: the whole grid within the screen.
bool map_smoke_far_map(const std::string& ppm)
{
    return map_smoke_shows_map(ppm) && !map_smoke_grid_at_edge(ppm);
}

TEST(TacticalMapSmoke, AltSShowsTheMapKeysZoomItAndAltQGoesBackToTheScene)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(test_support::still_raider_mission, test_support::is_instant_action_stem, error))
        << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "no cockpit frame";

    run.script().mouse_move(512, 384);
    map_smoke_alt_key(run, test_support::scan::s);
    ASSERT_TRUE(run.wait_for_new_frame(map_smoke_far_map)) << "no map after Alt+S";

    run.script().press_key(map_smoke_equals);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return map_smoke_shows_map(ppm) && map_smoke_grid_at_edge(ppm);
    })) << "the equals key did not zoom in";
    run.script().press_key(map_smoke_minus);
    ASSERT_TRUE(run.wait_for_new_frame(map_smoke_far_map)) << "the minus key did not zoom out";

    // A click on the panel's MENU button opens the command panel and leaves the map as it was.
    // The button is held over a few frames, as a hand holds it.
    run.script().mouse_move(48, 755);
    run.script().mouse_down(48, 755);
    const auto any_frame = [](const std::string& ppm) { return test_support::frame_pixels(ppm).width != 0; };
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(run.wait_for_new_frame(any_frame));
    run.script().mouse_up(48, 755);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return map_smoke_panel_open(ppm) && map_smoke_far_map(ppm);
    })) << "the MENU button did not open the command panel over the unmoved map";

    map_smoke_alt_key(run, test_support::scan::q);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_display_frames)) << "no scene after Alt+Q";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

// On the surface keypad 5 steps from the local map out to the zone map and then to the planet map,
// which loads the planet's picture (its palette line in the log) and, four seconds on, draws its
// zones; the scene's sky is gone from the corners meanwhile.
TEST(TacticalMapSmoke, OnTerraKeypadFiveStepsOutToThePlanetMap)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Planet Map")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no sky on Terra";

    map_smoke_alt_key(run, test_support::scan::s);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return !test_support::shows_sky_in_corners(ppm); }))
        << "no map after Alt+S";
    for (int step = 0; step < 2; ++step) {
        run.script().press_key(map_smoke_keypad_5);
        ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return test_support::frame_pixels(ppm).width != 0; }));
    }
    EXPECT_TRUE(run.wait_for_log("Tacops palette")) << run.dir().read("game_debug.log");

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
