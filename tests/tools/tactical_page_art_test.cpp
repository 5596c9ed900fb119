// TACTICAL's loadout page draws its navigation bar over the top of the page's picture: the demo
// picture keeps that band empty and shows the computer's and the page's names beside it.
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/demo_picture.h"

namespace {

// The navigation bar's band: from (x 109, y 36), 500 wide and 38 high.
constexpr int tactical_bar_left = 109;
constexpr int tactical_bar_right = 609;
constexpr int tactical_bar_top = 36;
constexpr int tactical_bar_bottom = 74;
constexpr uint32_t tactical_title_colour = 0xC878FF;
constexpr uint32_t tactical_page_name_colour = 0xAAAAAA;

// Whether the colour is anywhere in the rows from the top to `bottom`.
bool tactical_art_shows(const demo_art::DemoPicture& picture, uint32_t colour, int bottom)
{
    for (int y = 0; y <= bottom; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.at(x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST(TacticalPageArt, TheLoadoutPageLeavesTheNavigationBarsBandEmptyAndShowsItsNamesBesideIt)
{
    if (!demo_art::interface_built())
        GTEST_SKIP() << "demo data not built";
    const demo_art::DemoPicture picture = demo_art::load_interface_picture("tac-loa.bmp");
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    EXPECT_EQ(demo_art::inked_pixels(
                  picture, tactical_bar_left, tactical_bar_top, tactical_bar_right - 1, tactical_bar_bottom),
        0u)
        << "pixels of the picture under the navigation bar";
    EXPECT_TRUE(tactical_art_shows(picture, tactical_title_colour, tactical_bar_bottom + 8))
        << "the computer's name at the top";
    EXPECT_TRUE(tactical_art_shows(picture, tactical_page_name_colour, tactical_bar_bottom + 8))
        << "the page's name at the top";
}

}  // namespace
