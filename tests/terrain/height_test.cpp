// Heights in engine space: the coarse window cells split along their diagonals, the fine grid
// around the view cell, and the wrap of cell indices.
#include <gtest/gtest.h>

#include <cstring>

#include "terrain/fine_grid.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"

namespace {

// The tests raise chosen cells in terrain_cells and compare the interpolated height at points
// around them. The fixture clears both grids and parks the view cell at 100, 100; the fine-grid
// test moves it to 5, 7 to bring the fine points into play. The destructor resets
// pte_current_type, because the gaseous test points it at a local variable.
class HeightTest : public testing::Test {
protected:
    HeightTest()
    {
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        std::memset(fine_grid.points, 0, sizeof fine_grid.points);
        view_cell_u = 100;  // far from the cells below, so the coarse cells answer
        view_cell_v = 100;
        pte_current_type = nullptr;
    }
    ~HeightTest() override
    {
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        pte_current_type = nullptr;
    }
};

struct height_case {
    const char* what;
    float u;
    float v;
    float height;
};

TEST_F(HeightTest, SplitsEachCellAlongItsDiagonal)
{
    // Only corner (6, 7) of cell (5, 7) is raised.
    terrain_cells[6][7].height = 100.0f;
    // The diagonal runs from corner (5, 7) to (6, 8), both at 0, so the raised corner lifts only
    // its own triangle. There the height is 100 times the u fraction less the v fraction: 0.75 -
    // 0.25 gives 50. Corner (6, 8) is asked 0.001 short, which keeps the point inside cell (5, 7).
    const height_case cases[] = {
        {"corner (5, 7)", 5 * 800.0f, 7 * 800.0f, 0.0f},
        {"corner (6, 7)", 6 * 800.0f, 7 * 800.0f, 100.0f},
        {"corner (6, 8)", 6 * 800.0f - 0.001f, 8 * 800.0f - 0.001f, 0.0f},
        {"the triangle on the (6, 7) side", 5.75f * 800.0f, 7.25f * 800.0f, 50.0f},
        {"the other triangle", 5.25f * 800.0f, 7.75f * 800.0f, 0.0f},
        {"on the diagonal", 5.5f * 800.0f, 7.5f * 800.0f, 0.0f},
    };
    for (const height_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(pte2HeightAt(c.u, c.v), c.height, 0.01f);
    }
}

TEST_F(HeightTest, WrapsCellIndicesAroundTheWindow)
{
    for (int j = 0; j < 256; ++j) {
        terrain_cells[0][j].height = 40.0f;
        terrain_cells[255][j].height = 20.0f;
    }
    // Indices count modulo 256, negative ones too: 256 becomes 0, and both -1 and -257 become 255.
    EXPECT_FLOAT_EQ(pte2CellHeight(256, 3), 40.0f);
    EXPECT_FLOAT_EQ(pte2CellHeight(-1, 3), 20.0f);
    EXPECT_FLOAT_EQ(pte2CellHeight(-257, 3), 20.0f) << "an index far out stays in the window";
    // The window is 256 * 800 = 204800 units wide. At u = -1 the point is 799/800 of the way from
    // cell 255 to cell 0, so 20 + 20 * 799/800 = 39.975.
    const height_case cases[] = {
        {"u = 204800 reads cell 0", 204800.0f, 3 * 800.0f, 40.0f},
        {"u = -400 lies between cells 255 and 0", -400.0f, 3 * 800.0f, 30.0f},
        {"u = -1 reads cell 255 next to cell 0", -1.0f, 3 * 800.0f, 39.975f},
    };
    for (const height_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(pte2HeightAt(c.u, c.v), c.height, 0.01f);
    }
}

TEST_F(HeightTest, TheFineGridAnswersAroundTheViewCell)
{
    view_cell_u = 5;
    view_cell_v = 7;
    // The fine points hold 7 and the coarse cells 0 or 90, so the answer itself tells which grid
    // gave it.
    for (auto& column : fine_grid.points) {
        for (fine_point& point : column)
            point.height = 7.0f;
    }
    terrain_cells[4][7].height = 90.0f;
    int col = 0;
    int row = 0;
    EXPECT_FLOAT_EQ(pte2HeightAtEx(5 * 800.0f + 100.0f, 7 * 800.0f + 100.0f, &col, &row), 7.0f);
    // 100 units into the cell are 4 fine steps of 25, and column 32 lies on the cell's corner,
    // hence 36. Rows count down from 64 as v grows, and 59 is the far row of the step from 100 to
    // 125.
    EXPECT_EQ(col, 36);
    EXPECT_EQ(row, 59);
    EXPECT_NEAR(pte2HeightAtEx(4 * 800.0f + 10.0f, 7 * 800.0f + 100.0f, &col, &row), 90.0f * (1 - 100.0f / 800), 0.01f)
        << "fine column 0 falls back to the coarse cells";
    // The coarse answer overwrites the 36 and 59 of the call before with 1 and 1, so here they do
    // not name a fine step.
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    EXPECT_FLOAT_EQ(pte2HeightAt(8 * 800.0f, 7 * 800.0f), 0.0f) << "two cells away: the coarse cells";
}

TEST_F(HeightTest, AGaseousPlanetHasNoGround)
{
    // Raised so that the 0 expected below can come only from the gaseous type, not from empty
    // cells.
    terrain_cells[5][7].height = 100.0f;
    pte_planet_type gas{};
    gas.gaseous = 1;
    pte_current_type = &gas;
    EXPECT_FLOAT_EQ(pte2HeightAt(5 * 800.0f, 7 * 800.0f), 0.0f);
}

TEST(TerrainClampOrWrap, ClampsOrWraps)
{
    struct wrap_case {
        int value;
        bool clamp;
        int result;
    };
    // Wrapping moves by 255, the distance between the limits, not by 256: -5 + 255 = 250 and 300 -
    // 255 = 45. The cell indices above differ, where -1 becomes 255.
    const wrap_case cases[] = {{-5, true, 0}, {300, true, 255}, {-5, false, 250}, {300, false, 45}, {100, false, 100}};
    for (const wrap_case& c : cases) {
        int value = c.value;
        pte2ClampOrWrap(0, 255, &value, c.clamp);
        EXPECT_EQ(value, c.result) << c.value << (c.clamp ? " clamped" : " wrapped");
    }
}

}  // namespace
