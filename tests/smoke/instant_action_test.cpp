// Instant action from the main menu starts a real new game on the demo carrier, takes the first
// instant-action scenario and flies it.
#include <gtest/gtest.h>

#include <csignal>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using test_support::GameProcess;

constexpr auto instant_action_run_limit = 120s;
const test_support::EnvSetting instant_action_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};

// The sky box is never black: its faces glow in their colour (fading toward the bottom).
bool instant_action_sky_pixel(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 24;
}

// A drawn flight frame: the four corners of the view show the sky, and the picture has many
// colours (sky, stars, HUD), unlike a plain fill or a page.
bool instant_action_shows_flight_frame(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width < 64 || pixels.height < 64)
        return false;
    const size_t in = 24;
    const size_t right = pixels.width - 1 - in;
    const size_t bottom = pixels.height - 1 - in;
    if (!instant_action_sky_pixel(pixels.at(in, in)) || !instant_action_sky_pixel(pixels.at(right, in)) ||
        !instant_action_sky_pixel(pixels.at(in, bottom)) || !instant_action_sky_pixel(pixels.at(right, bottom)))
        return false;
    const test_support::FrameColours colours = test_support::frame_colours(ppm);
    return colours.distinct > 64 && colours.commonest_share < 0.5;
}

TEST(InstantActionSmoke, TheMenusInstantActionBuildsTheWorldAndShowsTheFlightFrame)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const std::filesystem::path debug_log = dir.path() / "game_debug.log";
    const test_support::InputScript script(dir.path() / "input.txt");
    GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d2"},
        {instant_action_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, instant_action_run_limit)));

    constexpr int key_i = 0x17;
    script.press_key(key_i);
    EXPECT_TRUE(test_support::wait_for_text(debug_log,
        "New game on asset class CARRIER: 45 persons placed, clock 18544140", instant_action_run_limit))
        << dir.read("game_debug.log");
    // The scenario page lists the instant-action scenarios: the first one, then accept.
    ASSERT_TRUE(test_support::wait_for_frame(dump, instant_action_run_limit, test_support::shows_front_end_page));
    script.click(230, 146);
    script.click(150, 705);
    ASSERT_TRUE(test_support::wait_for_text(debug_log, "Leaving restart()", instant_action_run_limit))
        << dir.read("game_debug.log");
    EXPECT_NE(dir.read("game_debug.log").find("Entering restart() @ ''"), std::string::npos);

    std::filesystem::remove(dump);
    EXPECT_TRUE(test_support::wait_for_frame(dump, instant_action_run_limit, instant_action_shows_flight_frame))
        << "no flight frame after the restart";
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(instant_action_run_limit), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
