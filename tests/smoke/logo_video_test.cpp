// Without "-n" the game opens on its logo video, which Escape ends.
#include <gtest/gtest.h>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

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
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start({"-w"}));
    ASSERT_TRUE(run.wait_for_frame(shows_logo_video));

    run.script().press_key(test_support::scan::escape);
    ASSERT_TRUE(run.wait_for_menu());
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
