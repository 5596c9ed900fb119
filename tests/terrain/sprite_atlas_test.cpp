// The demo grass and tree atlases: every one of the 16 cells holds a sprite of its own colour on
// a clear ground, so the vegetation shows which atlas cell it was given.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "tools/data_writers/terrain_maps.h"

namespace {

TEST(SpriteAtlasTest, EachCellHasItsOwnSpriteOnAClearGround)
{
    constexpr int side = 64;
    constexpr int cell = side / 4;
    for (const bool trees : {false, true}) {
        SCOPED_TRACE(trees ? "trees" : "grass");
        const std::vector<uint32_t> pixels = terrain_sprite_atlas(side, trees);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(side * side));
        std::set<uint32_t> colours;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const int x0 = column * cell;
                const int y0 = row * cell;
                EXPECT_EQ(pixels[y0 * side + x0] >> 24, 0u) << "the cell's corner is clear";
                // The middle of the sprite, a little above its foot.
                const uint32_t body = pixels[(y0 + cell / 2) * side + x0 + cell / 2];
                EXPECT_EQ(body >> 24, 0xFFu);
                colours.insert(body);
            }
        }
        EXPECT_EQ(colours.size(), 16u);
    }
}

}  // namespace
