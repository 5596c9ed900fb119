// The real program flies instant action's first scenario and draws its ships: from the external
// camera behind the player's craft, the craft's model fills the middle of the presented frame.
// The frame goes through the HDR chain ("HDRLighting" on).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr auto flight_frame_run_limit = 180s;
const test_support::EnvSetting flight_frame_no_leak_check{"ASAN_OPTIONS", "detect_leaks=0"};
constexpr int flight_frame_key_i = 0x17;
// F9: the external camera behind the player's own craft, which then sits at the view's centre.
constexpr int flight_frame_key_f9 = 0x43;

// The sky box is never black: its faces glow in their colour (fading toward the bottom).
bool flight_frame_sky_pixel(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 24;
}

bool flight_frame_shows_sky(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width < 64 || pixels.height < 64)
        return false;
    const size_t in = 24;
    const size_t right = pixels.width - 1 - in;
    const size_t bottom = pixels.height - 1 - in;
    return flight_frame_sky_pixel(pixels.at(in, in)) && flight_frame_sky_pixel(pixels.at(right, in)) &&
           flight_frame_sky_pixel(pixels.at(in, bottom)) && flight_frame_sky_pixel(pixels.at(right, bottom));
}

// The demo models are grey plating, lit; the demo skies are blue with few, small stars.
bool flight_frame_model_pixel(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 90 && p[2] < p[0] + p[0] / 4 + 12;
}

// The sky in the corners and, in the block at the view's centre, mostly model.
bool flight_frame_shows_model_at_centre(const std::string& ppm)
{
    if (!flight_frame_shows_sky(ppm))
        return false;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const size_t half = 8;
    size_t model = 0;
    for (size_t y = pixels.height / 2 - half; y < pixels.height / 2 + half; ++y) {
        for (size_t x = pixels.width / 2 - half; x < pixels.width / 2 + half; ++x)
            model += flight_frame_model_pixel(pixels.at(x, y)) ? 1 : 0;
    }
    return model > 2 * half * half;
}

TEST(FlightFrameSmoke, TheExternalViewShowsThePlayersCraftOverTheSkyBox)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    dir.write("trconfig.ini", "[config]\nHDRLighting=true\n");
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const std::filesystem::path debug_log = dir.path() / "game_debug.log";
    const test_support::InputScript script(dir.path() / "input.txt");
    test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w", "-n", "-d2"},
        {flight_frame_no_leak_check, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, flight_frame_run_limit)));

    script.press_key(flight_frame_key_i);
    ASSERT_TRUE(test_support::wait_for_frame(dump, flight_frame_run_limit, test_support::shows_front_end_page));
    script.click(230, 146);
    script.click(150, 705);
    ASSERT_TRUE(test_support::wait_for_text(debug_log, "Leaving restart()", flight_frame_run_limit))
        << dir.read("game_debug.log");
    std::filesystem::remove(dump);
    ASSERT_TRUE(test_support::wait_for_frame(dump, flight_frame_run_limit, flight_frame_shows_sky))
        << "no flight frame after the restart";

    script.press_key(flight_frame_key_f9);
    std::filesystem::remove(dump);
    EXPECT_TRUE(test_support::wait_for_frame(dump, flight_frame_run_limit, flight_frame_shows_model_at_centre))
        << "the player's craft is not drawn";
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(flight_frame_run_limit), 0) << "SIGTERM did not end the game cleanly";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
