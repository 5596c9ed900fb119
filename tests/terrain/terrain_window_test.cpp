// The terrain window over a loaded planet: view steps and recentres, the block wrap, the patch
// radius, the cell strips a move refills, cells below the zero level, craters stamped into the
// cells and the zone placement list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/zone_placement.h"
#include "terrain_fixture.h"

namespace {

using terrain_test::TerrainTest;
using test_support::TerrainDataBuilder;

// Fixture for the window tests. loadTerra brings up a planet, while markCells and filledCells
// together measure which cells a later step wrote.
class TerrainWindowTest : public TerrainTest {
protected:
    // Takes optional replacement data files, so a test can change Terra's maps before anything
    // reads them. The data has to be started before pte2Init and the load. The assert ends just
    // this helper on failure; the calling test goes on.
    void loadTerra(const TerrainDataBuilder& data = {})
    {
        start(data);
        pte2Init();
        pte2LoadPlanet(terrain, "Terra", 1);
        ASSERT_EQ(terrain.rebuild, 0);
    }

    // Marks every cell, so that a later count finds the cells filled since.
    static void markCells()
    {
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column)
                cell.random = 255;  // a fill draws 0..254
        }
    }

    // Counts distinct cells written since markCells. A cell filled twice counts once here, while
    // window_fill_count counts both fills, so the two numbers can differ.
    static int filledCells()
    {
        int filled = 0;
        for (const auto& column : terrain_cells)
            filled += static_cast<int>(std::count_if(std::begin(column), std::end(column),
                [](const TerrainCell& cell) { return cell.random != 255; }));
        return filled;
    }
};

TEST_F(TerrainWindowTest, SmallMovesStepAndJumpsRecentre)
{
    loadTerra();
    struct move_case {
        float du;
        bool steps;
    };
    // The limit is 19200 units, or 24 cells of 800, and lies on the recentring side in both
    // directions. Each case starts from the view_u of that moment, so the cases need no reset in
    // between.
    const move_case cases[] = {{19199.9f, true}, {19200.0f, false}, {-19199.9f, true}, {-19200.0f, false}};
    for (const move_case& c : cases) {
        pte2SetViewPosition(view_u + c.du, view_height, view_v);
        // view_move keeps the size of a step. A recentre is no movement and leaves 0 in it, which
        // is how the two outcomes are told apart.
        EXPECT_FLOAT_EQ(view_move[0], c.steps ? c.du : 0.0f) << c.du;
    }
}

TEST_F(TerrainWindowTest, TheViewWrapsAroundTheBlocks)
{
    loadTerra();
    // A block is 204800 units, or 256 cells of 800. This puts the view in block 3, the last of
    // four, one unit short of its end.
    pte2SetViewPosition(3 * 204800.0 + 204799.0, 10.0, 409600.0);
    ASSERT_EQ(view_block_u, 3);
    view_offset_u = 204799.0f;  // the recentre computes it in single precision
    // 204799 + 2 = 204801 passes the block's end by 1, so the view lands at offset 1 of block 0.
    pte2MoveView(2.0f, 0.0f, 0.0f);
    EXPECT_EQ(view_block_u, 0) << "past the last block the first follows";
    EXPECT_FLOAT_EQ(view_offset_u, 1.0f);
    EXPECT_EQ(view_abs_cell_u, 0);
    // The way back: 1 - 2 = -1 becomes 204799 in block 3. The cell inside the block is 204799 /
    // 800 rounded down, which is 255.
    pte2MoveView(-2.0f, 0.0f, 0.0f);
    EXPECT_EQ(view_block_u, 3);
    EXPECT_FLOAT_EQ(view_offset_u, 204799.0f);
    EXPECT_EQ(view_cell_u, 255);
    EXPECT_EQ(view_coarse_u, 1023);
}

TEST_F(TerrainWindowTest, ThePatchRadiusIsKeptTo0Through25)
{
    loadTerra();
    struct radius_case {
        int asked;
        int used;
        int rows;
    };
    // The row count is twice the used radius plus 3: 25 gives 53, 0 gives 3 and 12 gives 27.
    // Patches lie between the rows, so 53 rows make 52 * 52 = 2704 of them.
    const radius_case cases[] = {{30, 25, 53}, {-1, 0, 3}, {12, 12, 27}};
    for (const radius_case& c : cases) {
        terrain.view_radius = c.asked;
        // The view does not move in this loop, so the flag is what makes the update build the
        // window again. The clamped radius is written back to terrain.view_radius.
        terrain.rebuild = 1;
        pte2UpdateTerrain(terrain, false);
        EXPECT_EQ(terrain.view_radius, c.used);
        EXPECT_EQ(window_vertex_rows, c.rows);
        EXPECT_EQ(terrain.window_buffers->patch_count, (c.rows - 1) * (c.rows - 1));
        EXPECT_EQ(window_rebuilt, 1);
    }
    // terrain.rebuild was last set inside the loop, so this also shows that the update used the
    // flag up.
    pte2UpdateTerrain(terrain, false);
    EXPECT_EQ(window_rebuilt, 0) << "the same cell without flags rebuilds nothing";
}

TEST_F(TerrainWindowTest, AMoveRefillsOnlyTheStripsThatEnter)
{
    loadTerra();
    markCells();
    // 800 units are one cell, so exactly one column of 256 cells enters the window.
    pte2SetViewPosition(view_u + 800.0, view_height, view_v);
    EXPECT_EQ(window_fill_count, 256) << "one column";
    EXPECT_EQ(filledCells(), 256);

    markCells();
    // A diagonal move brings in a column and a row, 256 + 256 = 512 fills. They cross in one cell,
    // which leaves 511 distinct ones.
    pte2SetViewPosition(view_u + 800.0, view_height, view_v + 800.0);
    EXPECT_EQ(window_fill_count, 512);
    EXPECT_EQ(filledCells(), 511) << "the corner cell is filled twice";

    // Straight through the scroll: 200 cells one way is 56 the other.
    const int origin = window_origin[0];
    const int centre_u = window_last_centre[0];
    // The window is a ring of 256 cells, so a centre 200 further on is reached by the shorter way,
    // 56 back. That refills 56 columns, and the ring's origin moves back by 56 too: an origin of
    // 10 would become 210.
    pte2ScrollWindow((centre_u + 200) % 256, window_last_centre[1], window_map_cell[0], window_map_cell[1]);
    EXPECT_EQ(window_fill_count, 56 * 256);
    EXPECT_EQ(window_origin[0], (origin + 256 - 56) % 256);
}

// High ground with a basin under the water level around the map's centre, where the view starts.
std::string window_basin_map()
{
    std::string map(1024 * 1024, static_cast<char>(220));
    // Rows and columns 500 to 523 go to 0, a square of 24 by 24 around the middle of the 1024 by
    // 1024 map.
    for (int y = 500; y < 524; ++y)
        std::memset(&map[y * 1024 + 500], 0, 24);
    return map;
}

TEST_F(TerrainWindowTest, LandBelowTheZeroLevelWithoutWaterIsFlattened)
{
    loadTerra(TerrainDataBuilder().file("terra.pte", window_basin_map()));  // Terra's type has no water map
    int below = 0;
    for (int u = 0; u < 256; ++u) {
        for (int v = 0; v < 256; ++v) {
            const TerrainCell& cell = terrain_cells[u][v];
            // Material 0 marks the cells below the zero level. Cells of the high ground around the
            // basin have another material and are passed over.
            if (cell.material != 0)
                continue;
            ++below;
            EXPECT_FLOAT_EQ(cell.height, 0.0f);
            // The mask is indexed [v][u], the reverse of terrain_cells[u][v].
            EXPECT_EQ(terrain_land_mask[v][u], 0u);
        }
    }
    // Without this count the test would pass on a window that never reached the basin.
    EXPECT_GT(below, 0);
}

// A crater map whose profile raises the ground only where the stamp of a radius-2 crater reads
// (columns and rows 32, 64 and 96), with a material value outside the table there.
std::string window_marked_crater()
{
    // 128 rows of 256 bytes. In each row the first 128 bytes are the height profile and the second
    // 128 the materials. The profile's 128 leaves the ground as it is.
    std::string map(32768, '\0');
    for (int row = 0; row < 128; ++row)
        std::memset(&map[row * 256], 128, 128);
    for (const int j : {32, 64, 96}) {
        for (const int i : {32, 64, 96}) {
            map[j * 256 + i] = static_cast<char>(255);
            map[j * 256 + 128 + i] = 7;
        }
    }
    return map;
}

TEST_F(TerrainWindowTest, ACraterOfRadius2StampsTheCellsNextToIt)
{
    loadTerra(TerrainDataBuilder().file("crater1.pcr", window_marked_crater()));
    // The window's origin is the ring index of the cell under the view, and that is the cell the
    // crater is put in.
    const int u = window_origin[0];
    const int v = window_origin[1];
    // The stamp changes the cells in place, so a copy of the 5 by 5 block around the crater is
    // kept to compare with.
    TerrainCell before[5][5];
    for (int du = -2; du <= 2; ++du) {
        for (int dv = -2; dv <= 2; ++dv)
            before[du + 2][dv + 2] = terrain_cells[pte_wrap_cell(u + du)][pte_wrap_cell(v + dv)];
    }
    // The added 400 is half a cell, which puts the crater in the middle of the view's cell.
    pte2AddCrater(*pte_planet, view_abs_cell_u * 800.0 + 400.0, view_abs_cell_v * 800.0 + 400.0, 2);
    pte2UpdateTerrain(terrain, false);
    for (int du = -2; du <= 2; ++du) {
        for (int dv = -2; dv <= 2; ++dv) {
            const TerrainCell& was = before[du + 2][dv + 2];
            const TerrainCell& now = terrain_cells[pte_wrap_cell(u + du)][pte_wrap_cell(v + dv)];
            // The stamp reaches one cell to each side, 3 by 3 cells for the three samples each
            // way. The outer ring of the 5 by 5 block must stay unchanged.
            const bool inside = du > -2 && du < 2 && dv > -2 && dv < 2;
            SCOPED_TRACE(testing::Message() << "cell " << du << ", " << dv);
            if (was.material == 0)
                continue;  // under the zero level the height is not kept
            EXPECT_FLOAT_EQ(now.height - was.height, inside ? 50.0f : 0.0f);
            EXPECT_EQ(now.material, was.material) << "a crater material above 3 keeps the ground";
        }
    }
}

// A scene of `count` objects placed once in Terra's zone.
TerrainDataBuilder window_crowded_scene(int count)
{
    // The objects' u offsets run from 0 to 49 and start again, so object 3 stands 3 units from the
    // placement.
    std::string scene = "[scene]\nname camp\n";
    for (int k = 0; k < count; ++k)
        scene += "object HUT " + std::to_string(k % 50) + " 0 0 0 0 0\n";
    scene += "[endscene]\n";
    return TerrainDataBuilder().scenes(scene);
}

TEST_F(TerrainWindowTest, ThePlacementListHoldsItsBound)
{
    loadTerra(window_crowded_scene(300));
    const pte_mzone& zone = *pte_planet->zones;
    const pte_scene_placement& placement = *zone.placements;
    // With -1.0 as the distance the list still fills up, although objects lie up to 49 units from
    // the point. Of the 300 objects 256 are kept, and the rest is reported as a data error.
    EXPECT_EQ(pte2PlaceZoneObjects(pte_planet->index, placement.u, placement.v, -1.0, pte_placement_list), 256);
    EXPECT_NE(dataErrors().find("more than 256"), std::string::npos);
    const ZonePlacement& third = zone_placements[3];
    // The id packs four numbers in steps of 128: objects within a placement, placements within a
    // zone (0x4000 = 128 * 128), zones within a planet (0x200000 = 128 * 0x4000). Planet 1, zone
    // 2, placement 3, object 3 gives 2097152 + 32768 + 384 + 3 = 2130307.
    EXPECT_EQ(third.id, pte_planet->index * 0x200000 + zone.id * 0x4000 + placement.id * 128 + 3);
    EXPECT_DOUBLE_EQ(third.u, placement.u + 3.0);
    EXPECT_EQ(third.def, pte2FindObjectDef("HUT"));
}

TEST_F(TerrainWindowTest, APlacementWithoutAnIdIsNeverListed)
{
    loadTerra();
    pte_scene_placement& placement = *pte_planet->zones->placements;
    // The same query has to find objects first. Otherwise the -1 below could come from the
    // position or the distance instead of the missing id.
    ASSERT_GT(pte2PlaceZoneObjects(pte_planet->index, placement.u, placement.v, 19200.0, pte_placement_list), 0);
    placement.id = -1;
    EXPECT_EQ(pte2PlaceZoneObjects(pte_planet->index, placement.u, placement.v, 19200.0, pte_placement_list), -1);
    EXPECT_EQ(zone_placement_count, 0);
}

}  // namespace
