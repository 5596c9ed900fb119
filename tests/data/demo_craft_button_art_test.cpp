// The demo craft buttons tell the craft apart: each of the sixteen carries its own number.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/game_process.h"

namespace {

constexpr int craft_button_art_count = 16;

std::string craft_button_art(int craft, int lit)
{
    char name[32];
    // Craft 3 when lit reads crabut031.bmp: two digits for the craft, then the lit state.
    std::snprintf(name, sizeof name, "crabut%02d%d.bmp", craft, lit);
    std::ifstream in(test_support::demo_data_dir() / "data" / "interface" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(DemoCraftButtonArt, EachCraftsButtonDiffersFromEveryOther)
{
    if (craft_button_art(1, 0).empty())
        GTEST_SKIP() << "demo data not built";
    // Collects every matching pair, such as " 3=7 lit", so one failure lists them all.
    std::string alike;
    for (int lit = 0; lit < 2; ++lit) {
        for (int a = 1; a <= craft_button_art_count; ++a) {
            const std::string first = craft_button_art(a, lit);
            // A missing file reads as an empty string, and two of those would otherwise be
            // reported as alike.
            ASSERT_FALSE(first.empty()) << a;
            // Starting at a + 1 compares each pair once, 120 pairs per lit state.
            for (int b = a + 1; b <= craft_button_art_count; ++b) {
                if (first == craft_button_art(b, lit))
                    alike += " " + std::to_string(a) + "=" + std::to_string(b) + (lit != 0 ? " lit" : "");
            }
        }
    }
    EXPECT_EQ(alike, "");
}

}  // namespace
