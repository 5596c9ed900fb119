// The debug check of a region's object list: a list that runs back on itself ends the game.
#include <gtest/gtest.h>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"

namespace {

// Three objects a -> b -> c; c links back to the object numbered `back_to` (0 a, 1 b, 2 c) or,
// with -1, ends the list.
struct CycleChain {
    dynamic objects[3];
    region where;

    explicit CycleChain(int back_to)
    {
        objects[0].next = &objects[1];
        objects[1].next = &objects[2];
        objects[2].next = back_to < 0 ? nullptr : &objects[back_to];
        where.objects = &objects[0];
    }
};

TEST(RegionCycleTest, AStraightListPassesAndWithoutADebugLogNothingIsChecked)
{
    CycleChain straight(-1);
    {
        const test_support::CapturedDebugLog log(1);
        straight.where.check_cycles();
    }
    EXPECT_EQ(straight.where.objects, &straight.objects[0]);

    CycleChain looped(0);
    looped.where.check_cycles();  // no debug log open
    EXPECT_EQ(looped.where.objects, &looped.objects[0]);
}

TEST(RegionCycleDeathTest, AListRunningBackOnItselfEndsWithCodeOne)
{
    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir in_dir{dir.path()};
    for (const int back_to : {0, 1, 2}) {
        EXPECT_EXIT(
            {
                const test_support::CapturedDebugLog log(1);
                CycleChain looped(back_to);
                looped.where.check_cycles();
            },
            testing::ExitedWithCode(1), "")
            << "back to object " << back_to;
    }
}

}  // namespace
