// A new profile's game starts at Terra Station on the planet's surface: the real program draws
// the sky dome above the horizon, the ground below it and the trees on it, and places the
// outpost's buildings.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The dome is blue at any hour, if dark at night, and clouds drift over it in grey; the demo
// ground is grey-green and the trees olive, both dark at night.
bool surface_ground_pixel(const unsigned char* p)
{
    return p[0] + p[1] + p[2] > 10 && p[1] >= p[0] && p[2] <= p[0] + 8;
}

bool surface_tree_pixel(const unsigned char* p)
{
    return p[1] >= p[0] && p[1] > p[2] + 8 && p[0] > p[2] + 4;
}

// The mean colour of a block of the frame (fractions of its size), sampled every fourth pixel.
struct block_colour {
    double red = 0;
    double green = 0;
    double blue = 0;
};

block_colour block_mean(const test_support::FramePixels& pixels, double left, double top, double right, double bottom)
{
    block_colour sum;
    size_t total = 0;
    for (auto y = static_cast<size_t>(top * pixels.height); y < static_cast<size_t>(bottom * pixels.height); y += 4) {
        for (auto x = static_cast<size_t>(left * pixels.width); x < static_cast<size_t>(right * pixels.width); x += 4) {
            const unsigned char* const p = pixels.at(x, y);
            sum.red += p[0];
            sum.green += p[1];
            sum.blue += p[2];
            ++total;
        }
    }
    const double n = total == 0 ? 1.0 : static_cast<double>(total);
    return {sum.red / n, sum.green / n, sum.blue / n};
}

// The share of a block of the frame (fractions of its size) that passes the test.
double block_share(const test_support::FramePixels& pixels, double left, double top, double right, double bottom,
    bool (*test)(const unsigned char*))
{
    size_t passed = 0;
    size_t total = 0;
    for (auto y = static_cast<size_t>(top * pixels.height); y < static_cast<size_t>(bottom * pixels.height); y += 4) {
        for (auto x = static_cast<size_t>(left * pixels.width); x < static_cast<size_t>(right * pixels.width); x += 4) {
            passed += test(pixels.at(x, y)) ? 1 : 0;
            ++total;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(passed) / static_cast<double>(total);
}

// At the start trees stand ahead on the left: sky (blue on the whole, clouds or not) over the top
// right, ground below the horizon on the right, and trees somewhere above the HUD's displays.
bool shows_sky_ground_and_trees(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width == 0)
        return false;
    const block_colour sky = block_mean(pixels, 0.7, 0.01, 1.0, 0.1);
    return sky.blue > sky.red + 8 && sky.blue > sky.green &&
           block_share(pixels, 0.7, 0.58, 1.0, 0.66, surface_ground_pixel) > 0.6 &&
           block_share(pixels, 0.0, 0.0, 1.0, 0.66, surface_tree_pixel) > 0.01;
}

TEST(SurfaceFrameSmoke, AGameOnTerraShowsTheSkyTheGroundAndTreesAndPlacesTheOutpost)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Surface")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(shows_sky_ground_and_trees)) << "no sky, ground and trees on Terra";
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
