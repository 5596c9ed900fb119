// The tactical map in instant action: Alt+S replaces the scene by the map, which opens on the craft
// with the raider's label clear of the others, the minus key goes out to the whole region's grid,
// the equals key zooms in at the pointer, clicks on the raider's marker zoom in on it and select
// it, and Alt+Q brings the scene back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/page_text.h"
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

// The command panel's MENU button, drawn in bright green in the lower left corner of every map frame.
bool map_smoke_menu_button(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t green = 0;
    for (size_t y = 740; y < pixels.height; ++y)
        for (size_t x = 0; x < 100 && x < pixels.width; ++x) {
            const unsigned char* p = pixels.at(x, y);
            green += p[1] > 200 && p[0] < 60 && p[2] < 60 ? 1 : 0;
        }
    return green >= 100;
}

bool map_smoke_map_frame(const std::string& ppm)
{
    return !test_support::shows_sky_in_corners(ppm) && map_smoke_menu_button(ppm);
}

// The map from the farthest zoom: the whole grid within the screen.
bool map_smoke_far_map(const std::string& ppm)
{
    return map_smoke_shows_map(ppm) && !map_smoke_grid_at_edge(ppm);
}

// Where the pointer rests between clicks: inside the object panel, where no hover list is drawn.
constexpr int map_smoke_rest_x = 250;
constexpr int map_smoke_rest_y = 650;
// The map between the top strip, the panels and the button columns.
constexpr test_support::FrameArea map_smoke_field{0, 24, 930, 740};
constexpr test_support::FrameArea map_smoke_panel_corner{0, 540, 412, 768};
// A marker's name starts this far below the point it marks.
constexpr size_t map_smoke_name_drop = 6;
// A click picks the labels within 10 pixels of the pointer; a marker that moves less stayed put.
constexpr size_t map_smoke_pick_reach = 10;
// Each click either zooms in on the raider's cluster or selects it; a few clusters lie around it.
constexpr int map_smoke_most_clicks = 6;
// With the command panel open the object panel's first line, below its top edge, names the selection.
constexpr test_support::FrameArea map_smoke_object_lines{130, 545, 380, 600};
constexpr size_t map_smoke_name_bottom = 562;
constexpr size_t map_smoke_raider_name_glyphs = 13;
constexpr size_t map_smoke_name_red_pixels = 100;

struct MapSmokePoint {
    size_t x = 0;
    size_t y = 0;
};

bool map_smoke_red(const test_support::FramePixels& pixels, size_t x, size_t y)
{
    const unsigned char* p = pixels.at(x, y);
    return p[0] > 180 && p[1] < 70 && p[2] < 70;
}

bool map_smoke_in_field(size_t x, size_t y)
{
    const auto inside = [x, y](const test_support::FrameArea& a) {
        return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
    };
    return inside(map_smoke_field) && !inside(map_smoke_panel_corner);
}

// The raider is the one hostile contact, labelled in red; its name, centred below its marker, is
// the lowest red line of the map.
bool map_smoke_raider_marker(const std::string& ppm, MapSmokePoint& marker)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    bool found = false;
    size_t top = 0;
    size_t bottom = 0;
    size_t left = 0;
    size_t right = 0;
    for (size_t y = 0; y < pixels.height; ++y)
        for (size_t x = 0; x < pixels.width; ++x) {
            if (!map_smoke_in_field(x, y) || !map_smoke_red(pixels, x, y))
                continue;
            if (!found || y > bottom + 1) {
                top = y;
                left = x;
                right = x;
            }
            found = true;
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    if (!found || top < map_smoke_name_drop)
        return false;
    marker = {(left + right) / 2, top - map_smoke_name_drop};
    return true;
}

// A contact's label stands over its marker (integrity), through it (shield and hull) and under
// it (the name): the band round the raider's marker that its own label fills.
constexpr size_t map_smoke_label_half_width = 75;
constexpr size_t map_smoke_label_above = 24;
constexpr size_t map_smoke_label_below = 22;
constexpr size_t map_smoke_stray_green = 5;

// The raider's label is clear of the others: no friendly (green) text in the band of its own.
bool map_smoke_raider_apart(const std::string& ppm)
{
    MapSmokePoint raider;
    if (!map_smoke_raider_marker(ppm, raider) || raider.x < map_smoke_label_half_width ||
        raider.y < map_smoke_label_above)
        return false;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t green = 0;
    for (size_t y = raider.y - map_smoke_label_above; y < raider.y + map_smoke_label_below && y < pixels.height; ++y)
        for (size_t x = raider.x - map_smoke_label_half_width;
             x < raider.x + map_smoke_label_half_width && x < pixels.width; ++x) {
            const unsigned char* p = pixels.at(x, y);
            green += p[1] > 150 && p[0] < 120 && p[2] < 120 ? 1 : 0;
        }
    return green <= map_smoke_stray_green;
}

bool map_smoke_apart(const MapSmokePoint& a, const MapSmokePoint& b)
{
    const auto gap = [](size_t p, size_t q) { return p > q ? p - q : q - p; };
    return gap(a.x, b.x) > map_smoke_pick_reach || gap(a.y, b.y) > map_smoke_pick_reach;
}

// The object panel's first line names the selection in its contact colour: the raider's name is
// the one red name of its length ("TER/RAI Raider", 13 characters without the blank; the other
// craft's names are green or longer or shorter). The map draws its text scaled, so characters
// are told by their number, not their shapes.
bool map_smoke_panel_names_raider(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const std::vector<test_support::TextRow> lines = test_support::text_rows(pixels, map_smoke_object_lines);
    if (lines.empty() || lines.front().size() != map_smoke_raider_name_glyphs)
        return false;
    size_t red = 0;
    for (size_t y = map_smoke_object_lines.top; y < map_smoke_name_bottom && y < pixels.height; ++y)
        for (size_t x = map_smoke_object_lines.left; x < map_smoke_object_lines.right && x < pixels.width; ++x)
            red += map_smoke_red(pixels, x, y) ? 1 : 0;
    return red >= map_smoke_name_red_pixels;
}

// The object panel's orange outline along its top edge.
bool map_smoke_object_panel_open(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t orange = 0;
    for (size_t x = 110; x < 400 && x < pixels.width && pixels.height > 544; ++x) {
        const unsigned char* p = pixels.at(x, 544);
        orange += p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 60 ? 1 : 0;
    }
    return orange >= 200;
}

// A zone of the planet map is outlined in palette colour 14, yellow (paler through the HDR pass),
// one pixel thick; the map's texture has no such line.
constexpr size_t map_smoke_zone_edge = 30;

bool map_smoke_zone_yellow(const test_support::FramePixels& pixels, size_t x, size_t y)
{
    const unsigned char* p = pixels.at(x, y);
    return p[0] >= 235 && p[1] >= 235 && p[2] <= 200;
}

bool map_smoke_zone_outlined(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    for (size_t y = 1; y + 1 < pixels.height; ++y) {
        size_t run = 0;
        for (size_t x = 0; x < pixels.width; ++x) {
            const bool edge = map_smoke_zone_yellow(pixels, x, y) && !map_smoke_zone_yellow(pixels, x, y - 1) &&
                              !map_smoke_zone_yellow(pixels, x, y + 1);
            run = edge ? run + 1 : 0;
            if (run >= map_smoke_zone_edge)
                return true;
        }
    }
    return false;
}

TEST(TacticalMapSmoke, AltSOpensTheMapOnTheCraftKeysZoomItAndAltQGoesBackToTheScene)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(test_support::fly_at_still_raider(run, test_support::shows_display_frames));

    // The pointer rests off the craft, where no hover list opens.
    run.script().mouse_move(1000, 40);
    std::string first;
    ASSERT_TRUE(run.press_with(test_support::scan::alt, test_support::scan::s, [&first](const std::string& ppm) {
        first = ppm;
        return map_smoke_map_frame(ppm);
    })) << "no map after Alt+S";
    EXPECT_TRUE(map_smoke_raider_apart(first)) << "the map's first frame does not show the raider's label apart";

    run.script().press_key(map_smoke_minus);
    ASSERT_TRUE(run.wait_for_new_frame(map_smoke_far_map)) << "the minus key did not go out to the whole region";
    run.script().mouse_move(512, 384);
    run.script().press_key(map_smoke_equals);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return map_smoke_shows_map(ppm) && map_smoke_grid_at_edge(ppm);
    })) << "the equals key did not zoom in";
    run.script().press_key(map_smoke_minus);
    ASSERT_TRUE(run.wait_for_new_frame(map_smoke_far_map)) << "the minus key did not zoom out";

    // A click on the panel's MENU button opens the command panel and leaves the map as it was.
    ASSERT_TRUE(run.click_seen(48, 755));
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return map_smoke_panel_open(ppm) && map_smoke_far_map(ppm);
    })) << "the MENU button did not open the command panel over the unmoved map";

    // Its VIDEO button shows the object panel, empty while nothing is selected.
    ASSERT_TRUE(run.click_seen(48, 733));
    run.script().mouse_move(map_smoke_rest_x, map_smoke_rest_y);
    MapSmokePoint raider;
    ASSERT_TRUE(run.wait_for_new_frame([&raider](const std::string& ppm) {
        return map_smoke_object_panel_open(ppm) && map_smoke_raider_marker(ppm, raider);
    })) << "no object panel, or no raider on the map";

    // From afar the contacts overlap: a click on the raider zooms to the cluster around it, until
    // its marker stands alone and a click selects it.
    bool named = false;
    for (int click = 0; click < map_smoke_most_clicks && !named; ++click) {
        const MapSmokePoint clicked = raider;
        ASSERT_TRUE(run.click_seen(static_cast<int>(clicked.x), static_cast<int>(clicked.y)));
        run.script().mouse_move(map_smoke_rest_x, map_smoke_rest_y);
        ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
            named = map_smoke_panel_names_raider(ppm);
            return named || (map_smoke_raider_marker(ppm, raider) && map_smoke_apart(raider, clicked));
        })) << "a click on the raider at " << clicked.x << ", " << clicked.y << " neither zoomed nor selected";
    }
    EXPECT_TRUE(named) << "the object panel does not name the raider";

    ASSERT_TRUE(run.press_with(test_support::scan::alt, test_support::scan::q, test_support::shows_display_frames))
        << "no scene after Alt+Q";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

// On the surface keypad 5 steps from the local map out to the zone map and then to the planet map,
// which loads the planet's picture (its palette line in the log) and, four seconds on, outlines its
// zones; the scene's sky is gone from the corners meanwhile.
TEST(TacticalMapSmoke, OnTerraKeypadFiveStepsOutToThePlanetMap)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Planet Map")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no sky on Terra";

    ASSERT_TRUE(run.press_with(test_support::scan::alt, test_support::scan::s,
        [](const std::string& ppm) { return !test_support::shows_sky_in_corners(ppm); }))
        << "no map after Alt+S";
    for (int step = 0; step < 2; ++step) {
        run.script().press_key(map_smoke_keypad_5);
        ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return test_support::frame_pixels(ppm).width != 0; }));
    }
    EXPECT_TRUE(run.wait_for_log("Tacops palette")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(map_smoke_zone_outlined)) << "no zone outlined on the planet map";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
