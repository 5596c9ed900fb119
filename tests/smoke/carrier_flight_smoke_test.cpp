// In instant action the player's carrier flies: after the throttle key ('9', full throttle) the
// speed tape shows beside the sight and the range to the raider on the radar page changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int carrier_flight_key_k = 0x25;
constexpr int carrier_flight_key_9 = 0x0A;

// Places at 1024 x 768, right and bottom excluded: the speed tape's read-out left of the sight,
// and the range text in the radar page's top left corner.
struct carrier_flight_area {
    size_t left, top, right, bottom;
};
constexpr carrier_flight_area speed_readout{280, 335, 350, 365};
constexpr carrier_flight_area range_text{356, 570, 440, 588};

bool carrier_flight_whole(const test_support::FramePixels& pixels)
{
    return pixels.width == 1024 && pixels.height == 768;
}

// Pixels in the HUD's green, which the stars (white) and the sky (blue) never show.
size_t hud_green_pixels(const std::string& ppm, const carrier_flight_area& area)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!carrier_flight_whole(pixels))
        return 0;
    size_t n = 0;
    for (size_t y = area.top; y < area.bottom; ++y)
        for (size_t x = area.left; x < area.right; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            n += p[1] >= 150 && p[0] < 120 && p[2] < 120;
        }
    return n;
}

std::string area_bytes(const std::string& ppm, const carrier_flight_area& area)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    std::string bytes;
    if (!carrier_flight_whole(pixels))
        return bytes;
    for (size_t y = area.top; y < area.bottom; ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.at(area.left, y)), (area.right - area.left) * 3);
    return bytes;
}

TEST(CarrierFlightSmoke, ThrottleShowsTheSpeedTapeAndTheRangeToTheRaiderChanges)
{
    constexpr size_t readout_pixels = 20;
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_sky_in_corners))
        << run.dir().read("game_debug.log");
    run.script().press_key(carrier_flight_key_k);
    run.script().press_key(carrier_flight_key_9);
    std::string first;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        first = ppm;
        return hud_green_pixels(ppm, speed_readout) >= readout_pixels;
    })) << "no speed read-out beside the sight";
    const std::string range_before = area_bytes(first, range_text);
    // The range is shown to 10 m: a few frames at up to 300 m/s change it, however slow the machine.
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        const std::string range = area_bytes(ppm, range_text);
        return !range.empty() && range != range_before;
    })) << "the range to the raider stays as it was";
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
