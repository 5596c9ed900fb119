// The instant-action scenario page in the real program: the chosen scenario's description shows its
// launch tab beside the scenarios tab, the launch tab lights up under the cursor, and clicking it
// starts the flight.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// A point of each tab's face clear of its caption.
constexpr std::size_t launch_face_x = 95;
constexpr std::size_t scenarios_face_x = 235;
constexpr std::size_t tab_face_y = 692;
// The tab's outline, on its left edge.
constexpr std::size_t launch_edge_x = 84;
constexpr std::size_t tab_edge_y = 709;

const unsigned char* page_pixel(const test_support::FramePixels& pixels, std::size_t x, std::size_t y)
{
    return pixels.width >= 1024 && pixels.height >= 768 ? pixels.at(x, y) : nullptr;
}

// The tab's face in the panel's dark green, or lit (much greener) under the cursor.
bool tab_face_dark(const test_support::FramePixels& pixels, std::size_t x)
{
    const unsigned char* const p = page_pixel(pixels, x, tab_face_y);
    return p != nullptr && p[0] < 40 && p[1] > 45 && p[1] < 80 && p[2] > 30 && p[2] < 60;
}

bool tab_face_lit(const test_support::FramePixels& pixels, std::size_t x)
{
    const unsigned char* const p = page_pixel(pixels, x, tab_face_y);
    return p != nullptr && p[1] > 100 && p[1] > p[0] + 60;
}

bool launch_tab_drawn(const test_support::FramePixels& pixels)
{
    const unsigned char* const edge = page_pixel(pixels, launch_edge_x, tab_edge_y);
    return edge != nullptr && edge[1] > 200 && edge[0] < 120;
}

bool shows_tabs_unlit(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    return test_support::shows_front_end_page(ppm) && launch_tab_drawn(pixels) && tab_face_dark(pixels, launch_face_x) &&
           tab_face_dark(pixels, scenarios_face_x);
}

bool shows_launch_lit(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    return test_support::shows_front_end_page(ppm) && launch_tab_drawn(pixels) && tab_face_lit(pixels, launch_face_x) &&
           tab_face_dark(pixels, scenarios_face_x);
}

TEST(ScenarioPageSmoke, TheLaunchTabShowsLightsUpUnderTheCursorAndStartsTheFlight)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    const test_support::InputScript& script = run.script();

    script.press_key(test_support::scan::i);
    ASSERT_TRUE(run.wait_for_frame(test_support::shows_front_end_page)) << "no scenario list";
    script.click(150, 146);  // on the first scenario's file name
    ASSERT_TRUE(run.wait_for_new_frame(shows_tabs_unlit)) << "the description shows no launch and scenarios tabs";

    script.mouse_move(150, 705);
    ASSERT_TRUE(run.wait_for_new_frame(shows_launch_lit)) << "the launch tab did not light up under the cursor";

    script.click(150, 705);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(test_support::shows_sky_in_corners)) << "no flight frame after the launch";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
