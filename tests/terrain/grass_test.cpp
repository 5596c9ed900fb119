// The grass tile around the view: which ground grows blades (material 32 does, 33 does not, 0
// only at -4.0 and below with the under-water sprites), how blades keep their ground place across
// a cell border, wrap only past 30 units, all come back after a jump, and keep their marks while
// grass is off.
#include <gtest/gtest.h>

#include <vector>

#include "terrain/fine_grid.h"
#include "terrain/grass.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"

namespace {

class GrassTest : public testing::Test {
protected:
    void SetUp() override
    {
        pte2InitGrass();
        ground(32, 0.0f);
        view_at(10, 10, 400.0f, 400.0f);
        grass_last_cell_u = view_abs_cell_u;
        grass_last_cell_v = view_abs_cell_v;
        grass_on = 1;
        vegetation_reset = 1;
    }

    void TearDown() override
    {
        grass_on = 1;
        vegetation_reset = 0;
        ground(0, 0.0f);
        view_at(0, 0, 0.0f, 0.0f);
    }

    // Every cell of the window and every fine point the same ground at the same height.
    static void ground(uint8_t material, float height)
    {
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column) {
                cell.material = material;
                cell.height = height;
            }
        }
        for (auto& column : fine_grid.points) {
            for (fine_point& point : column)
                point.height = height;
        }
    }

    static void view_at(int cell_u, int cell_v, float in_u, float in_v)
    {
        view_cell_u = cell_u;
        view_cell_v = cell_v;
        view_abs_cell_u = cell_u;
        view_abs_cell_v = cell_v;
        view_in_cell_u = in_u;
        view_in_cell_v = in_v;
    }

    static int template_index(const grass_instance& blade)
    {
        return static_cast<int>((blade.template_ - &grass_templates[0][0]) / 4);
    }
};

TEST_F(GrassTest, TheGroundDecidesWhereBladesGrow)
{
    const struct {
        const char* what;
        uint8_t material;
        float height;
        bool grows;
        int first_template;
    } cases[] = {
        {"material 32", 32, 0.0f, true, 0},
        {"material 33", 33, 0.0f, false, 0},
        {"material 0, blades below -4.0", 0, -3.8125f, true, 12},
        {"material 0, blades above -4.0", 0, -3.75f, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ground(c.material, c.height);
        vegetation_reset = 1;
        const int written = pte2UpdateGrass();
        EXPECT_EQ(written, c.grows ? grass_blade_count : 0);
        for (const grass_instance& blade : grass_instances) {
            ASSERT_EQ(blade.needs_placement, 0);
            if (!c.grows)
                continue;
            ASSERT_GE(template_index(blade), c.first_template);
            ASSERT_LT(template_index(blade), c.first_template + 4);
            ASSERT_FLOAT_EQ(blade.height, c.height - 0.2f);
        }
    }
}

TEST_F(GrassTest, BladesKeepTheirGroundPlaceAcrossACellBorderAndWrapOnlyPastThirty)
{
    pte2UpdateGrass();
    // Near the high-u edge of the cell, then one step over it.
    view_at(10, 10, 790.0f, 400.0f);
    pte2UpdateGrass();
    std::vector<grass_instance> before(grass_instances, grass_instances + grass_blade_count);
    ground(40, 0.0f);  // a re-placed blade would vanish
    view_at(11, 10, 5.0f, 400.0f);
    pte2UpdateGrass();
    int moved = 0;
    for (int i = 0; i < grass_blade_count; ++i) {
        const grass_instance& now = grass_instances[i];
        const float shifted = before[i].u - 800.0f;
        if (shifted > 5.0f + 30.0f || shifted < 5.0f - 30.0f) {
            ++moved;
            ASSERT_EQ(now.visible, 0) << "a wrapped blade is placed again";
            continue;
        }
        ASSERT_FLOAT_EQ(now.u, shifted) << i;
        ASSERT_FLOAT_EQ(now.v, before[i].v) << i;
        ASSERT_EQ(now.visible, 1) << "only blades leaving the tile are placed again";
    }
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, grass_blade_count);

    // The tile's edge: 30 away stays, past it wraps by 60.
    grass_instances[0].u = 5.0f + 30.0f;
    grass_instances[1].u = 5.0f + 30.01f;
    grass_instances[2].u = 5.0f - 30.0f;
    pte2UpdateGrass();
    EXPECT_FLOAT_EQ(grass_instances[0].u, 35.0f);
    EXPECT_FLOAT_EQ(grass_instances[1].u, 5.0f + 30.01f - 60.0f);
    EXPECT_FLOAT_EQ(grass_instances[2].u, -25.0f);
}

TEST_F(GrassTest, AJumpPlacesEveryBladeAgainAndGrassOffKeepsTheMarks)
{
    pte2UpdateGrass();
    ground(40, 0.0f);
    view_at(12, 10, 400.0f, 400.0f);  // two cells on
    EXPECT_EQ(pte2UpdateGrass(), 0) << "every blade placed again on ground that grows none";

    ground(32, 0.0f);
    grass_on = 0;
    vegetation_reset = 1;
    pte2UpdateGrass();
    for (const grass_instance& blade : grass_instances)
        ASSERT_EQ(blade.needs_placement, 1) << "marked, not placed";
    grass_on = 1;
    EXPECT_EQ(pte2UpdateGrass(), grass_blade_count) << "placed once grass is on again";
}

}  // namespace
