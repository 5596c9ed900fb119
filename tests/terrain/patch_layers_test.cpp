// The layers of a patch: which higher grounds around a cell become layers, the mask type and
// rotation each pattern of neighbours picks, and coast tiles.
#include <gtest/gtest.h>

#include <cstring>

#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_patches.h"

namespace {

// The tests touch cells up to two away in either direction, so the centre must stay clear of the
// table's edges.
constexpr int layers_u = 100;
constexpr int layers_v = 100;

class PatchLayersTest : public testing::Test {
protected:
    // The cell table and the current type are globals that outlive a test, and pte2PatchLayers
    // also writes to the cells, so both are reset before and after.
    PatchLayersTest()
    {
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        pte_current_type = nullptr;
    }
    ~PatchLayersTest() override
    {
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        // The coast test points this at a local variable that is already gone here, so it must not
        // stay set for the next test.
        pte_current_type = nullptr;
    }

    // The 3 x 3 materials around the cell, rows from v - 1, each from u - 1.
    static void around(const uint8_t (&materials)[3][3])
    {
        for (int dv = -1; dv <= 1; ++dv) {
            // The literal is indexed by row (v) first and the table by u first. The swap lets a
            // test's braces read like a map, with +u to the right and +v downwards.
            for (int du = -1; du <= 1; ++du)
                terrain_cells[layers_u + du][layers_v + dv].material = materials[dv + 1][du + 1];
        }
    }

    static TerrainPatch layersOf()
    {
        // Starting from a zeroed patch means a field that pte2PatchLayers leaves alone reads as 0.
        // Its changes to terrain_cells stay in the table for the caller to check.
        TerrainPatch patch{};
        pte2PatchLayers(layers_u, layers_v, patch);
        return patch;
    }
};

// Bits of the neighbours in the order NW, N, NE, W, E, SW, S, SE and their offsets (u, v).
constexpr int layers_offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

TEST_F(PatchLayersTest, EachPatternOfNeighboursPicksItsMask)
{
    struct pattern_case {
        uint8_t selected;
        int type;
        int rotation;  // -1: any
    };
    // Apart from the two-way, any-way and all-sides patterns, each type is listed in four turns. A
    // single side of type 1, for instance, gives rotation 0 for south, 1 for east, 2 for north and
    // 3 for west.
    const pattern_case cases[] = {
        {pte_nw, 5, 0}, {pte_ne, 5, 3}, {pte_sw, 5, 1}, {pte_se, 5, 2},
        {pte_nw | pte_se, 16, 0}, {pte_ne | pte_sw, 16, 1},
        {pte_nw | pte_ne, 4, 0}, {pte_ne | pte_se, 4, 3}, {pte_se | pte_sw, 4, 2}, {pte_sw | pte_nw, 4, 1},
        {pte_nw | pte_ne | pte_sw, 7, 0}, {pte_ne | pte_se | pte_nw, 7, 3}, {pte_se | pte_sw | pte_ne, 7, 2},
        {pte_sw | pte_nw | pte_se, 7, 1},
        {pte_nw | pte_ne | pte_sw | pte_se, 8, -1},
        {pte_n, 1, 2}, {pte_w, 1, 3}, {pte_e, 1, 1}, {pte_s, 1, 0},
        {pte_n | pte_sw, 9, 0}, {pte_w | pte_se, 9, 1}, {pte_e | pte_nw, 9, 3}, {pte_s | pte_ne, 9, 2},
        {pte_n | pte_se, 10, 0}, {pte_w | pte_ne, 10, 1}, {pte_e | pte_sw, 10, 3}, {pte_s | pte_nw, 10, 2},
        {pte_n | pte_sw | pte_se, 11, 0}, {pte_w | pte_ne | pte_se, 11, 1}, {pte_e | pte_sw | pte_nw, 11, 3},
        {pte_s | pte_nw | pte_ne, 11, 2},
        {pte_n | pte_s, 13, 2}, {pte_w | pte_e, 13, 1},
        {pte_n | pte_w, 3, 3}, {pte_w | pte_s, 3, 0}, {pte_e | pte_n, 3, 2}, {pte_s | pte_e, 3, 1},
        {pte_n | pte_w | pte_se, 12, 0}, {pte_w | pte_s | pte_ne, 12, 1}, {pte_e | pte_n | pte_sw, 12, 3},
        {pte_s | pte_e | pte_nw, 12, 2},
        {pte_n | pte_w | pte_e, 14, 1}, {pte_w | pte_s | pte_n, 14, 2}, {pte_e | pte_n | pte_s, 14, 0},
        {pte_s | pte_e | pte_w, 14, 3},
        {pte_n | pte_w | pte_e | pte_s, 15, 0},
    };
    for (const pattern_case& c : cases) {
        // The call can change the cells as well as read them, so each case starts from an empty
        // table.
        std::memset(terrain_cells, 0, sizeof terrain_cells);
        terrain_cells[layers_u][layers_v].material = 1;
        for (int k = 0; k < 8; ++k) {
            // The shift binds tighter than the mask, so bit k is tested against entry k of
            // layers_offsets. A selected value of 2 marks only k = 1, the cell at (0, -1).
            const bool chosen = (c.selected >> k & 1) != 0;
            // Unchosen neighbours get the centre's own ground 1. Only ground 2 is higher, which
            // leaves exactly one layer to expect.
            terrain_cells[layers_u + layers_offsets[k][0]][layers_v + layers_offsets[k][1]].material = chosen ? 2 : 1;
        }
        const TerrainPatch patch = layersOf();
        // The cast makes the mask print as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "neighbours 0x" << std::hex << int(c.selected));
        ASSERT_EQ(patch.layer_count, 1);
        EXPECT_EQ(patch.layer_grounds[0], 2);
        EXPECT_EQ(patch.layer_types[0], c.type);
        if (c.rotation >= 0) {
            EXPECT_EQ(patch.layer_rotations[0], c.rotation);
        }
    }
}

TEST_F(PatchLayersTest, TheFiveLowestHigherGroundsBecomeLayers)
{
    // The neighbours hold seven grounds above the centre's 1, namely 2 to 8. Only 2 to 6 are kept,
    // in rising order, so layer t has ground t + 2.
    around({{2, 3, 4}, {5, 1, 6}, {7, 8, 1}});
    const TerrainPatch patch = layersOf();
    ASSERT_EQ(patch.layer_count, 5);
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(patch.layer_grounds[t], t + 2) << "layer " << t;

    around({{1, 1, 0}, {1, 3, 2}, {0, 1, 1}});
    EXPECT_EQ(layersOf().layer_count, 0) << "no neighbour above the centre's ground";

    // Ground 200 is higher than the centre's 150, so it is the centre's own value that rules the
    // layer out, not a lack of higher neighbours.
    around({{200, 1, 1}, {1, 150, 1}, {1, 1, 1}});
    EXPECT_EQ(layersOf().layer_count, 0) << "a ground of 127 or more takes no layers";
}

TEST_F(PatchLayersTest, SiteGroundsAreSpecial)
{
    // The 127 limit applies to the centre: a neighbour of 130 beside a centre of 1 still becomes a
    // layer.
    around({{1, 130, 1}, {1, 1, 1}, {1, 1, 1}});
    terrain_cells[layers_u][layers_v].variant = 6;
    const TerrainPatch patch = layersOf();
    ASSERT_EQ(patch.layer_count, 1);
    EXPECT_EQ(patch.layer_variants[0], 20);
    EXPECT_EQ(terrain_cells[layers_u][layers_v].special, 1);
}

TEST_F(PatchLayersTest, WaterNextToLandBecomesACoastTile)
{
    pte_planet_type wet{};
    wet.has_water_map = 1;
    pte_current_type = &wet;
    // A 5 x 5 block is raised, wider than the 3 x 3 that is examined, so a height lowered to 0
    // stands out from one left at 5.
    for (int du = -2; du <= 2; ++du) {
        for (int dv = -2; dv <= 2; ++dv)
            terrain_cells[layers_u + du][layers_v + dv].height = 5.0f;
    }
    // Land to the east (+u) of a water cell.
    around({{0, 0, 3}, {0, 0, 3}, {0, 0, 3}});
    const TerrainPatch patch = layersOf();
    const TerrainCell& cell = terrain_cells[layers_u][layers_v];
    EXPECT_EQ(patch.base_ground, 64);
    EXPECT_EQ(patch.base_variant, 1) << "one side: the corners beside it add nothing";
    EXPECT_EQ(patch.coast_rotation, 1);
    EXPECT_EQ(cell.coast, 1);
    EXPECT_FLOAT_EQ(cell.height, 0.0f);
    EXPECT_FLOAT_EQ(terrain_cells[layers_u + 1][layers_v].height, 0.0f);
    EXPECT_FLOAT_EQ(terrain_cells[layers_u][layers_v + 1].height, 0.0f);
    EXPECT_FLOAT_EQ(terrain_cells[layers_u + 1][layers_v + 1].height, 0.0f);
    EXPECT_FLOAT_EQ(terrain_cells[layers_u - 1][layers_v].height, 5.0f) << "only +u, +v and +uv are lowered";
    EXPECT_FLOAT_EQ(terrain_cells[layers_u][layers_v - 1].height, 5.0f);
    ASSERT_EQ(patch.layer_count, 1);
    EXPECT_EQ(patch.layer_grounds[0], 3) << "the land still blends in as a layer";

    // The wet type is still current. Every neighbour is below 64, so the cell turns into a coast
    // tile but has no higher ground to blend in.
    around({{3, 3, 3}, {3, 64, 3}, {3, 3, 3}});
    const TerrainPatch high_shore = layersOf();
    EXPECT_EQ(high_shore.base_ground, 64) << "ground 64 between lower land is a coast tile";
    EXPECT_EQ(high_shore.layer_count, 0);

    around({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(layersOf().base_ground, 0) << "open water stays water";
}

}  // namespace
