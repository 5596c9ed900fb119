// Where the target display's scope plots a point of the view.
#include <gtest/gtest.h>

#include "core/fixed_math.h"
#include "core/vec3d.h"
#include "hud/mfd_scope.h"

namespace {

class ScopeProjectTest : public testing::Test {
protected:
    void SetUp() override { sine_table_fill(); }
};

TEST_F(ScopeProjectTest, PointsLieByTheirAngleOffTheNose)
{
    struct Case {
        vec3d p;
        bool plotted;
        int x;
        int y;
    };
    constexpr int radius = 60;
    const Case cases[] = {
        {{0, 0, 0}, true, 0, 0},
        {{0, 0, 500}, true, 0, 0},      // on the axis ahead: the centre
        {{0, 0, -500}, true, 60, 0},    // on the axis behind: the rim
        {{0.001, 0, -500}, true, 60, 0},
        {{500, 0, 0}, true, 30, 0},     // square to the right: half way out
        {{-500, 0, 0}, true, -30, 0},
        {{0, 500, 0}, true, 0, 30},     // up is up on the scope
        {{0, 0, 10}, false, 0, 0},      // 10 units or closer is never plotted
        {{3, 4, 5}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(scope_project(c.p, x, y, radius), c.plotted) << c.p.x << " " << c.p.y << " " << c.p.z;
        if (!c.plotted)
            continue;
        EXPECT_NEAR(x, c.x, 1) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_NEAR(y, c.y, 1) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

}  // namespace
