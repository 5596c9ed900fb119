// In instant action a raider waits straight ahead of the carrier. K picks it as the target; Tab
// then shows the target table in the top left corner, where there was only sky before.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "hud/hud_colour.h"
#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int target_smoke_key_tab = 0x0F;
constexpr int target_smoke_key_k = 0x25;

// The table's place at 1024 x 768 with one row: its top edge, the row's text below it.
constexpr size_t table_left = 4;
constexpr size_t table_right = 300;
constexpr size_t table_top = 24;
constexpr size_t table_bottom = 38;
constexpr int table_frame_colour = 10;

// Pixels of the table's top edge in the frame's colour; 0 for a frame not yet whole.
size_t table_edge_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return 0;
    const uint32_t edge = base_palette_argb(table_frame_colour);
    const auto matches = [](int value, uint32_t wanted) { return std::abs(value - static_cast<int>(wanted & 0xFF)) <= 8; };
    size_t n = 0;
    for (size_t x = table_left; x < table_right; ++x) {
        const unsigned char* const p = pixels.at(x, table_top);
        n += matches(p[0], edge >> 16) && matches(p[1], edge >> 8) && matches(p[2], edge);
    }
    return n;
}

// Pixels of the row in a hostile contact's red, the raider's texts.
size_t table_red_text_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return 0;
    size_t n = 0;
    for (size_t y = table_top + 2; y < table_bottom; ++y)
        for (size_t x = table_left + 8; x < table_right; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            n += p[0] >= 100 && p[1] < 40 && p[2] < 40;
        }
    return n;
}

// Instant action up to its first flight frame.
bool start_in_flight(test_support::DemoGameRun& run)
{
    return run.start_at_menu() && run.start_instant_action() &&
           run.wait_for_new_frame(test_support::shows_sky_in_corners);
}

TEST(TargetTableSmoke, TabShowsTheTargetsRowInTheCornerThatWasEmpty)
{
    constexpr size_t whole_edge = 250;
    constexpr size_t text_pixels = 40;
    test_support::DemoGameRun run;
    ASSERT_TRUE(start_in_flight(run)) << run.dir().read("game_debug.log");
    run.script().press_key(target_smoke_key_k);
    std::string before;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        before = ppm;
        return test_support::frame_pixels(ppm).width == 1024;
    }));
    EXPECT_EQ(table_edge_pixels(before), 0u) << "a table before Tab";
    EXPECT_EQ(table_red_text_pixels(before), 0u) << "red texts before Tab";
    run.script().press_key(target_smoke_key_tab);
    std::string after;
    // The table shows for four seconds of game time: a few frames under the sanitizers.
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        after = ppm;
        return table_edge_pixels(ppm) >= whole_edge;
    })) << "no table after Tab";
    EXPECT_GE(table_red_text_pixels(after), text_pixels) << "no hostile target's row in the table";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
