// In instant action the hot buttons' read-outs show: the status column of framed buttons at the
// left edge with the reactor's gauge beside the first, and the lamp row under the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// At 1024 x 768 a layout unit is 1.6 pixels.
constexpr size_t readouts_button_edge_x = 87;  // the right edge of the status buttons (x 55)
constexpr size_t readouts_column_top = 179;    // the first button's top (y 112)
constexpr size_t readouts_row_pixels = 29;     // 18 layout units from one button to the next
constexpr size_t readouts_buttons = 12;

bool readouts_hud_green(const unsigned char* p)
{
    return p[1] > 120 && p[1] > p[0] + 40;
}

bool readouts_vivid(const unsigned char* p)
{
    return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 100;
}

// Buttons of the status column whose right edge is drawn in the HUD's green.
size_t framed_buttons(const test_support::FramePixels& pixels)
{
    size_t framed = 0;
    for (size_t k = 0; k < readouts_buttons; ++k) {
        const size_t top = readouts_column_top + k * readouts_row_pixels;
        bool lit = false;
        for (size_t y = top; y < top + 19; ++y)
            lit = lit || readouts_hud_green(pixels.at(readouts_button_edge_x, y));
        framed += lit ? 1 : 0;
    }
    return framed;
}

// Vivid pixels in a box, both ends included.
size_t vivid_pixels(const test_support::FramePixels& pixels, size_t left, size_t top, size_t right, size_t bottom)
{
    size_t count = 0;
    for (size_t y = top; y <= bottom; ++y)
        for (size_t x = left; x <= right; ++x)
            count += readouts_vivid(pixels.at(x, y)) ? 1 : 0;
    return count;
}

TEST(HotButtonReadoutsSmoke, TheStatusColumnAndTheLampRowShow)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    size_t framed = 0;
    size_t gauge = 0;
    size_t lamps = 0;
    const bool shown = run.wait_for_new_frame([&](const std::string& ppm) {
        const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
        if (pixels.width != 1024 || pixels.height != 768)
            return false;
        framed = framed_buttons(pixels);
        // The reactor's gauge right of the first button (x 58 to 90, y 113 to 123).
        gauge = vivid_pixels(pixels, 95, 182, 140, 195);
        // The lamps under the view (y 326 to 338), centred on it.
        lamps = vivid_pixels(pixels, 330, 522, 694, 540);
        return framed >= 6 && gauge >= 300 && lamps >= 100;
    });
    EXPECT_TRUE(shown) << "framed buttons " << framed << ", gauge pixels " << gauge << ", lamp pixels " << lamps;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
