// The fine grid's lookups: mask values by type and rotation, and heights clamped to the grid.
#include <gtest/gtest.h>

#include <cstring>

#include "terrain/fine_grid.h"

namespace {

class FineGridTest : public testing::Test {
protected:
    FineGridTest()
    {
        std::memset(fine_grid.masks, 0, sizeof fine_grid.masks);
        std::memset(fine_grid.coast_masks, 0, sizeof fine_grid.coast_masks);
    }
    ~FineGridTest() override { std::memset(fine_grid.points, 0, sizeof fine_grid.points); }

    // Value (x, y) of mask t in the 4 x 4 atlas of 32 x 32 masks.
    static uint8_t& maskAt(uint8_t (&atlas)[pte_mask_bytes], int t, int x, int y)
    {
        return atlas[((t / 4) * 32 + y) * 128 + (t % 4) * 32 + x];
    }
};

TEST_F(FineGridTest, MasksTurnByQuarterTurns)
{
    // Mask 6 holds a distinct value at each place the four rotations read for (3, 5).
    maskAt(fine_grid.masks, 6, 3, 5) = 10;
    maskAt(fine_grid.masks, 6, 5, 28) = 11;
    maskAt(fine_grid.masks, 6, 28, 26) = 12;
    maskAt(fine_grid.masks, 6, 26, 3) = 13;
    maskAt(fine_grid.masks, 6, 31, 31) = 77;
    maskAt(fine_grid.coast_masks, 6, 3, 5) = 90;
    struct rotation_case {
        int rotation;
        int x;
        int y;
        int value;
    };
    const rotation_case cases[] = {
        {0, 3, 5, 10}, {1, 3, 5, 11}, {2, 3, 5, 12}, {3, 3, 5, 13},
        {2, 0, 0, 77},       // rotation 2 at (0, 0) reads (31, 31)
        {0, 40, 40, 77},     // positions clamp to 0..31
        {6, 3, 5, 12},       // rotations above 3 turn on
    };
    for (const rotation_case& c : cases)
        EXPECT_EQ(pte2TransitionMask(6, c.rotation, c.x, c.y), c.value) << "rotation " << c.rotation;
    EXPECT_EQ(pte2CoastMask(6, 0, 3, 5), 90) << "the coast masks are their own atlas";
}

TEST_F(FineGridTest, TypesAbove15GiveFixedValues)
{
    std::memset(fine_grid.masks, 200, sizeof fine_grid.masks);
    for (int rotation = 0; rotation < 4; ++rotation) {
        EXPECT_EQ(pte2TransitionMask(16, rotation, 7, 9), 4);
        EXPECT_EQ(pte2CoastMask(16, rotation, 0, 31), 5);
    }
}

TEST_F(FineGridTest, HeightsClampToTheGrid)
{
    fine_grid.points[95][0].height = 12.5f;
    fine_grid.points[0][95].height = -3.0f;
    EXPECT_FLOAT_EQ(pte2FineHeight(120, -3), 12.5f);
    EXPECT_FLOAT_EQ(pte2FineHeight(-1, 96), -3.0f);
}

}  // namespace
