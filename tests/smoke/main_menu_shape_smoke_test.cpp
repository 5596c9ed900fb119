// The main menu of the real program on a screen taller than 4:3: its picture keeps its shape,
// with bands of the clear colour above and below, and its choices still answer where they show.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr size_t shape_width = 1280;
constexpr size_t shape_height = 1024;
// The 4:3 picture at 1280 x 960, centred.
constexpr size_t shape_band = 32;

// Every pixel of the row is the colour of the row's first pixel.
bool shape_row_plain(const test_support::FramePixels& pixels, size_t y)
{
    const unsigned char* const first = pixels.at(0, y);
    for (size_t x = 1; x < pixels.width; ++x) {
        const unsigned char* const p = pixels.at(x, y);
        if (p[0] != first[0] || p[1] != first[1] || p[2] != first[2])
            return false;
    }
    return true;
}

bool shape_row_dark(const test_support::FramePixels& pixels, size_t y)
{
    const unsigned char* const p = pixels.at(0, y);
    return shape_row_plain(pixels, y) && p[0] + p[1] + p[2] < 24;
}

// The bands are plain and dark; the picture's first and last rows are not plain (its stars and
// its row of choices).
bool shows_letterboxed_menu(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != shape_width || pixels.height != shape_height)
        return false;
    for (size_t y = 0; y < shape_band; ++y) {
        if (!shape_row_dark(pixels, y) || !shape_row_dark(pixels, shape_height - 1 - y))
            return false;
    }
    return !shape_row_plain(pixels, shape_band + 4) && !shape_row_plain(pixels, shape_height - shape_band - 20);
}

TEST(MainMenuShapeSmoke, ThePictureKeepsItsShapeOnATallerScreen)
{
    test_support::DemoGameRun run;
    run.dir().write("trconfig.ini", "[config]\nHDRLighting=false\nResolution=1280x1024\n");
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d1"}));
    EXPECT_TRUE(run.wait_for_frame(shows_letterboxed_menu)) << "the menu's picture was stretched over the screen";
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
