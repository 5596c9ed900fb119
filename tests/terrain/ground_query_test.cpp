// The game's height query near the view: the fine triangles, the coarse cells with their wrap, the
// reach of the window, the normal, and the neutral answers without ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "terrain/fine_grid.h"
#include "terrain/ground_probe.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"

namespace {

constexpr double query_half = 2 * 204800.0;  // a map of 4 blocks

// The view sits on the corner of cell (0, 0) of block (2, 2), the map's centre.
class GroundQueryTest : public testing::Test {
protected:
    GroundQueryTest()
    {
        clear();
        planet_.map_blocks = 4;
        pte_planet = &planet_;
        pte_current_type = &type_;
        terrain.planet_ready = 1;
        terrain.map_blocks = 4;
        terrain.map_width = 4 * 204800;
        view_u = view_v = query_half;
        view_offset_u = view_offset_v = 0.0f;
        view_cell_u = view_cell_v = 0;
    }
    ~GroundQueryTest() override
    {
        clear();
        pte_planet = nullptr;
        pte_current_type = nullptr;
        terrain.planet_ready = 0;
        terrain.map_blocks = 0;
        terrain.map_width = 0;
    }

    static void clear()
    {
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        std::memset(fine_grid.points, 0, sizeof fine_grid.points);
    }

    static void coarse(float height)
    {
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column)
                cell.height = height;
        }
    }

    // Fine point heights rising along u (the point's x).
    static void fineSlope(float per_point)
    {
        for (int x = 0; x < pte_fine_side; ++x) {
            for (int y = 0; y < pte_fine_side; ++y)
                fine_grid.points[x][y].height = per_point * x;
        }
    }

    pte_planet_record planet_{};
    pte_planet_type type_{};
};

TEST_F(GroundQueryTest, AnswersWithin102400OfTheView)
{
    coarse(7.0f);
    struct reach_case {
        double du;
        double dv;
        bool hit;
    };
    const reach_case cases[] = {
        {102400.0, 0.0, true}, {-102400.0, 0.0, true}, {0.0, 102400.0, true}, {0.0, -102400.0, true},
        {102400.001, 0.0, false}, {0.0, -102400.001, false},
    };
    for (const reach_case& c : cases) {
        const pte_height_sample s = pte_sample_height(view_u + c.du, view_v + c.dv);
        EXPECT_EQ(s.hit, c.hit ? 1 : 0) << c.du << ", " << c.dv;
        EXPECT_FLOAT_EQ(s.height, c.hit ? 7.0f : 0.0f) << c.du << ", " << c.dv;
    }
}

TEST_F(GroundQueryTest, TheFineTrianglesMeetAlongTheirDiagonal)
{
    // Point (c, r) lies (c - 32) steps along u and (64 - r) steps along v from the view cell's corner.
    fine_grid.points[36][59].height = 40.0f;
    const double u = view_u + 4 * 25.0;
    const double v = view_v + 5 * 25.0;
    const pte_height_sample corner = pte_sample_height(u, v);
    EXPECT_EQ(corner.fine, 1);
    EXPECT_FLOAT_EQ(corner.step, 25.0f);
    EXPECT_FLOAT_EQ(corner.height, 40.0f) << "at tu = tv = 0 the point itself";

    // Uneven heights, so the two triangles of a step differ.
    for (int x = 0; x < pte_fine_side; ++x) {
        for (int y = 0; y < pte_fine_side; ++y)
            fine_grid.points[x][y].height = static_cast<float>((x * x + 3 * y * y) % 17);
    }
    for (const double t : {0.2, 0.5, 0.8}) {
        // Across the diagonal tu + tv = 1 of one step.
        const double su = view_u + 10 * 25.0 + t * 25.0;
        const double sv = view_v + 10 * 25.0 + t * 25.0;
        const float below = pte_sample_height(su - 0.01, sv + 0.01).height;
        const float above = pte_sample_height(su + 0.01, sv - 0.01).height;
        EXPECT_NEAR(below, above, 0.01f) << "t " << t;
    }
}

TEST_F(GroundQueryTest, TheCoarseCellsWrapAndKeepTheFraction)
{
    // Beyond the fine grid on the low-u side: cells 254 and 255 of the wrapped window.
    for (int j = 0; j < 256; ++j) {
        terrain_cells[254][j].height = 10.0f;
        terrain_cells[255][j].height = 30.0f;
    }
    const pte_height_sample s = pte_sample_height(view_u - 1.5 * 800.0, view_v + 10.0);
    EXPECT_EQ(s.fine, 0);
    EXPECT_FLOAT_EQ(s.step, 800.0f);
    EXPECT_NEAR(s.height, 20.0f, 0.01f) << "half way from cell 254 to 255";
}

TEST_F(GroundQueryTest, TheNormalTiltsAwayFromTheSlope)
{
    coarse(0.0f);
    EXPECT_FLOAT_EQ(pte_height_at({0.0, 0.0, 0.0}), 0.0f);
    EXPECT_EQ(terrain_hit, 1);
    EXPECT_EQ(terrain_fine_hit, 1);
    EXPECT_NEAR(ground_normal.z, 1.0, 1e-6) << "flat ground";

    // Rising along +u, which is region +y.
    fineSlope(5.0f);
    pte_height_at({0.0, 0.0, 0.0});
    EXPECT_LT(ground_normal.y, -0.1);
    EXPECT_NEAR(ground_normal.x, 0.0, 1e-9);
    EXPECT_NEAR(std::sqrt(ground_normal.x * ground_normal.x + ground_normal.y * ground_normal.y +
                          ground_normal.z * ground_normal.z),
        1.0, 1e-6);
}

TEST_F(GroundQueryTest, NoGroundGivesNeutralAnswers)
{
    coarse(9.0f);
    type_.gaseous = 1;
    EXPECT_FLOAT_EQ(pte_height_at({0.0, 0.0, 0.0}), 0.0f);
    EXPECT_EQ(terrain_hit, 0) << "a gas giant";
    EXPECT_FALSE(pte_in_fine_grid_at({0.0, 0.0, 0.0}));
    type_.gaseous = 0;

    EXPECT_FLOAT_EQ(pte_height_at({0.0, 200000.0, 0.0}), 0.0f);
    EXPECT_EQ(terrain_hit, 0) << "beyond the window";
    EXPECT_NEAR(ground_normal.z, 1.0, 1e-6);

    pte_planet = nullptr;
    EXPECT_FLOAT_EQ(pte_height_at({0.0, 0.0, 0.0}), 0.0f);
    EXPECT_EQ(terrain_hit, 0) << "no planet";
    EXPECT_FALSE(pte_in_fine_grid_at({0.0, 0.0, 0.0}));
    EXPECT_FLOAT_EQ(pte_planet_radius(), 33554432.0f);
    EXPECT_EQ(pte_view_x_km(), 0);
}

TEST(TerrainMapWindow, CentresTheImageOnTheRectangle)
{
    struct window_case {
        int x0;
        int x1;
        int left;
        int right;
        float tu0;
        float tu1;
    };
    const window_case cases[] = {
        {0, 400, 73, 327, 0.0f, 255.0f},  // clipped to 127 pixels each side
        {0, 100, 0, 100, 78.0f, 178.0f},  // all of it, the middle texels
    };
    for (const window_case& c : cases) {
        const pte_map_window w = pte_map_window_at(c.x0, c.x0, c.x1, c.x1);
        EXPECT_EQ(w.x0, c.left);
        EXPECT_EQ(w.x1, c.right);
        EXPECT_EQ(w.y0, c.left);
        EXPECT_FLOAT_EQ(w.tu0, c.tu0);
        EXPECT_FLOAT_EQ(w.tu1, c.tu1);
        EXPECT_FLOAT_EQ(w.tv1, c.tu1);
    }
}

}  // namespace
