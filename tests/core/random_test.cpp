/*
 * Pins the game's random sequence to exact numbers, so that a change to the seeding or the
 * generator shows up as a different replay.
 */
#include "core/random.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, StartUpSeedsReplayTheSameSequence)
{
    int first = 0;
    int second = 0;
    random_make_seeds(first, second);
    EXPECT_EQ(first, 51);
    EXPECT_EQ(second, 17945);

    random_seed(first, second);
    EXPECT_EQ(game_rand(), 205);
    EXPECT_EQ(game_rand(), 31600);
    EXPECT_EQ(game_rand(), 14807);
}

// Seed 1 gives 214013 + 2531011 = 2745024, and shifting that right by 16 bits leaves 41. The
// largest seed shows that the state wraps at 32 bits.
TEST(Random, FormulaAndRange)
{
    struct Case {
        unsigned seed;
        int first;
        int second;
    };
    // Values of state * 214013 + 2531011, bits 16..30.
    const Case cases[] = {
        {0u, 38, 7719},
        {1u, 41, 18467},
        {0xFFFFFFFFu, 35, 29739},
    };
    for (const Case& c : cases)
    {
        game_srand(c.seed);
        EXPECT_EQ(game_rand(), c.first) << "seed " << c.seed;
        EXPECT_EQ(game_rand(), c.second) << "seed " << c.seed;
    }

    game_srand(12345);
    for (int i = 0; i < 10000; ++i)
    {
        const int value = game_rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

}  // namespace
