/*
 * Checks that keep_inside shifts a window rectangle onto an area without changing its size.
 * Rectangles are left, top, right, bottom, and each edge of the result is compared separately.
 */
#include <gtest/gtest.h>

#include "platform/window/window_placement.h"

namespace {

using platform::Rect;

TEST(WindowPlacement, AGrownWindowIsMovedBackOntoTheArea)
{
    struct Case {
        const char* what;
        Rect window;
        Rect area;
        Rect placed;
    };
    const Rect desktop = {0, 0, 1280, 1024};
    // A window ending at 1624 is 344 past the edge at 1280, so its left moves from 600 to 256. One
    // that is too large for the area takes the area's top left corner and runs over the right or
    // bottom: 1920 by 1200 stays that size.
    const Case cases[] = {
        {"fits where it is", {128, 128, 1152, 896}, desktop, {128, 128, 1152, 896}},
        {"grown from the centre to the desktop's size", {128, 128, 1408, 1152}, desktop, {0, 0, 1280, 1024}},
        {"past the right edge only", {600, 100, 1624, 868}, desktop, {256, 100, 1280, 868}},
        {"past the bottom edge only", {10, 500, 1034, 1268}, desktop, {10, 256, 1034, 1024}},
        {"larger than the area", {50, 60, 1970, 1260}, desktop, {0, 0, 1920, 1200}},
        {"left of the area", {-40, -20, 984, 748}, desktop, {0, 0, 1024, 768}},
        {"an area below a top panel", {0, 0, 1280, 1024}, {0, 28, 1280, 1024}, {0, 28, 1280, 1052}},
        {"a second display to the right", {1500, 100, 2524, 868}, {1280, 0, 2560, 1024}, {1500, 100, 2524, 868}},
    };
    for (const Case& c : cases) {
        const Rect placed = platform::keep_inside(c.window, c.area);
        EXPECT_EQ(placed.left, c.placed.left) << c.what;
        EXPECT_EQ(placed.top, c.placed.top) << c.what;
        EXPECT_EQ(placed.right, c.placed.right) << c.what;
        EXPECT_EQ(placed.bottom, c.placed.bottom) << c.what;
    }
}

}  // namespace
