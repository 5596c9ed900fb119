/*
 * Checks race_affinity on sample pairs: the order of the arguments matters, as (0, 1) gives 117
 * but (1, 0) gives 89, and an index of -1 or 22 gives -1.
 */
#include "core/race_affinity.h"

#include <gtest/gtest.h>

namespace {

TEST(RaceAffinityTest, TableValuesAndRaces)
{
    struct Case {
        int a;
        int b;
        int value;
    };
    const Case cases[] = {
        {3, 3, 200}, {13, 5, 100}, {22, 0, -1}, {0, 22, -1}, {-1, 0, -1}, {0, 1, 117}, {1, 0, 89},
        {1, 10, 0}, {12, 11, 165}, {13, 13, 200}, {21, 21, 200}, {13, 14, 0}, {14, 0, 0}, {0, 13, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(race_affinity(c.a, c.b), c.value) << c.a << ", " << c.b;
}

}  // namespace
