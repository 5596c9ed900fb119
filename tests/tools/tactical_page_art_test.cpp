// TACTICAL's loadout page draws its navigation bar over the top of the page's picture: the demo
// picture keeps that band empty and shows the computer's and the page's names beside it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "support/game_process.h"

namespace {

// The demo pictures are 1024 x 768 BMPs of 24 bits, rows stored from the bottom without padding.
constexpr int tactical_art_width = 1024;
constexpr int tactical_art_height = 768;
constexpr size_t tactical_art_header_bytes = 54;
// The navigation bar's band: from (x 109, y 36), 500 wide and 38 high.
constexpr int tactical_bar_left = 109;
constexpr int tactical_bar_right = 609;
constexpr int tactical_bar_top = 36;
constexpr int tactical_bar_bottom = 74;
constexpr uint32_t tactical_title_colour = 0xC878FF;
constexpr uint32_t tactical_page_name_colour = 0xAAAAAA;

uint32_t tactical_art_pixel(const std::string& bmp, int x, int y)
{
    const size_t at = tactical_art_header_bytes +
                      (static_cast<size_t>(tactical_art_height - 1 - y) * tactical_art_width + x) * 3;
    const auto byte = [&bmp](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bmp[i])); };
    return byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
}

// Whether the colour is anywhere in the rows from `top` to `bottom`, left of `right`.
bool tactical_art_shows(const std::string& bmp, uint32_t colour, int top, int bottom, int right)
{
    for (int y = top; y <= bottom; ++y) {
        for (int x = 0; x < right; ++x) {
            if (tactical_art_pixel(bmp, x, y) == colour)
                return true;
        }
    }
    return false;
}

TEST(TacticalPageArt, TheLoadoutPageLeavesTheNavigationBarsBandEmptyAndShowsItsNamesBesideIt)
{
    const std::filesystem::path file = test_support::demo_data_dir() / "data" / "interface" / "tac-loa.bmp";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "demo data not built";
    const std::string bmp = test_support::read_file(file);
    ASSERT_EQ(bmp.size(), tactical_art_header_bytes + static_cast<size_t>(tactical_art_width) * tactical_art_height * 3);
    size_t covered = 0;
    for (int y = tactical_bar_top; y <= tactical_bar_bottom; ++y) {
        for (int x = tactical_bar_left; x < tactical_bar_right; ++x)
            covered += tactical_art_pixel(bmp, x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(covered, 0u) << "pixels of the picture under the navigation bar";
    EXPECT_TRUE(tactical_art_shows(bmp, tactical_title_colour, 0, tactical_bar_bottom + 8, tactical_art_width))
        << "the computer's name at the top";
    EXPECT_TRUE(tactical_art_shows(bmp, tactical_page_name_colour, 0, tactical_bar_bottom + 8, tactical_art_width))
        << "the page's name at the top";
}

}  // namespace
