// Craters of a planet: adding one, and choosing those that touch the terrain window.
#include <gtest/gtest.h>

#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"

namespace {

class CraterTest : public testing::Test {
protected:
    CraterTest()
    {
        pte_planet = &planet_;
        view_abs_cell_u = 1000;
        view_abs_cell_v = 2000;
    }
    ~CraterTest() override
    {
        pte_free_craters(planet_);
        pte_planet = nullptr;
        view_abs_cell_u = view_abs_cell_v = 0;
    }

    // A crater of radius 2 whose cell lies the given cells from the view's cell.
    void addAt(int du, int dv)
    {
        pte2AddCrater(planet_, (1000 + du) * 800.0 + 10.0, (2000 + dv) * 800.0 + 10.0, 2);
    }

    pte_planet_record planet_{};
};

TEST_F(CraterTest, AddingACraterListsItAndForcesARebuild)
{
    terrain.rebuild = 0;
    pte2AddCrater(planet_, 1600.9, 2399.0, 3);
    pte2AddCrater(planet_, 8000.0, 800.0, 1);
    EXPECT_EQ(terrain.rebuild, 1);
    ASSERT_NE(planet_.craters, nullptr);
    EXPECT_EQ(planet_.craters->cell_u, 2);
    EXPECT_EQ(planet_.craters->cell_v, 2) << "2399 / 800, truncated";
    EXPECT_EQ(planet_.craters->radius, 3);
    ASSERT_NE(planet_.craters->next, nullptr);
    EXPECT_EQ(planet_.craters->next->index, 1);
}

TEST_F(CraterTest, ChoosesTheCratersWithin128CellsOfTheView)
{
    struct reach_case {
        int du;
        int dv;
        bool chosen;
    };
    // A crater of radius 2 reaches 2 cells either way from its own cell.
    const reach_case cases[] = {
        {129, 0, true},    // low edge 127 cells ahead
        {130, 0, false},   // low edge 128 cells ahead
        {-129, 0, true},   // high edge 127 cells behind
        {-130, 0, false},  // high edge 128 cells behind
        {0, 130, false},
        {0, -129, true},
    };
    for (const reach_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.du << ", " << c.dv);
        pte_free_craters(planet_);
        addAt(c.du, c.dv);
        pte2SelectNearCraters();
        EXPECT_EQ(near_crater_count, c.chosen ? 1 : 0);
    }
}

TEST_F(CraterTest, KeepsTheFirst32CratersThatTouchTheWindow)
{
    for (int k = 0; k < 40; ++k)
        addAt(k, 0);
    pte2SelectNearCraters();
    EXPECT_EQ(near_crater_count, 32);
    EXPECT_EQ(near_craters[31]->index, 31);
}

}  // namespace
