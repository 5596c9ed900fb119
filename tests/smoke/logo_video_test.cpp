// Without "-n" the game opens on its logo video, which Escape ends.
#include <gtest/gtest.h>

#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

constexpr auto logo_run_limit = 120s;

// The video's 640 x 480 picture sits centred in the 1024 x 768 window over black: the margins
// are black and the picture is not.
bool shows_logo_video(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    const auto black = [&](size_t x, size_t y) {
        const unsigned char* const p = pixels.at(x, y);
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    };
    if (!black(5, 5) || !black(100, 384) || !black(924, 384) || !black(512, 760))
        return false;
    for (size_t y = 144; y < 624; ++y) {
        for (size_t x = 192; x < 832; ++x) {
            if (!black(x, y))
                return true;
        }
    }
    return false;
}

TEST(LogoVideoSmoke, TheGameOpensOnItsLogoAndEscapeGoesOnToTheMenu)
{
    const test_support::TempDir dir;
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    const test_support::InputScript script(dir.path() / "input.txt");
    test_support::GameProcess game(test_support::game_executable(), dir.path(), {"-w"},
        {{"ASAN_OPTIONS", "detect_leaks=0"}, script.environment(), {"DEEPFIELD_FRAME_DUMP", dump.string()}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(test_support::wait_for_frame(dump, logo_run_limit, shows_logo_video));

    constexpr int key_escape = 0x01;
    script.press_key(key_escape);
    ASSERT_TRUE(test_support::shows_menu_picture(test_support::wait_for_menu_picture(dump, logo_run_limit)));
    constexpr int key_q = 0x10;
    script.press_key(key_q);
    EXPECT_EQ(game.wait(logo_run_limit), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "FatalError.log")) << dir.read("FatalError.log");
}

}  // namespace
