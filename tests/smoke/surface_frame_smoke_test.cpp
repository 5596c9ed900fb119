// A new profile's game starts at Terra Station on the planet's surface: the real program draws
// the sky dome above the horizon and the ground below it, and places the outpost's buildings.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The dome is blue at any hour; the demo ground is green-grey, dark at night, never blue.
bool surface_sky_pixel(const unsigned char* p)
{
    return p[2] > 40 && p[2] > p[0] + 20;
}

bool surface_ground_pixel(const unsigned char* p)
{
    return !surface_sky_pixel(p) && p[0] + p[1] + p[2] > 10 && p[1] >= p[0];
}

// The share of a band of rows, left of the HUD's centre ladder, that passes the test.
double band_share(const test_support::FramePixels& pixels, size_t top, size_t bottom,
    bool (*test)(const unsigned char*))
{
    size_t passed = 0;
    size_t total = 0;
    for (size_t y = top; y < bottom; y += 4) {
        for (size_t x = 8; x < pixels.width / 3; x += 4) {
            passed += test(pixels.at(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(passed) / static_cast<double>(total);
}

// Sky over the top eighth of the view, ground over a band above the HUD's displays.
bool shows_sky_over_ground(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width == 0)
        return false;
    const size_t h = pixels.height;
    return band_share(pixels, 8, h / 8, surface_sky_pixel) > 0.9 &&
           band_share(pixels, h * 52 / 100, h * 64 / 100, surface_ground_pixel) > 0.6;
}

TEST(SurfaceFrameSmoke, AGameOnTerraShowsTheSkyAboveTheGroundAndPlacesTheOutpost)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Surface")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(shows_sky_over_ground)) << "no sky over ground on Terra";
    // Each building once, however many frames the window has been kept around the viewer.
    const std::string log = run.dir().read("game_debug.log");
    for (const std::string placed : {"DEMOSTATION id 0,  0 created on surface", "ATV id 1,  0 created on surface"}) {
        const size_t first = log.find(placed);
        EXPECT_NE(first, std::string::npos) << placed << "\n" << log;
        EXPECT_EQ(log.find(placed, first + 1), std::string::npos) << placed << " twice";
    }
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
