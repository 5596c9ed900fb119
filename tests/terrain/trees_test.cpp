// The trees around the view: no update under 25 units of movement, all placed again on a cell
// change, the near list (99 in, 100 out), no tree where the fine ground is bare (base weight
// above 245), on too high a material or low bare ground, far-to-near order in the written
// vertices, and every tree kind chosen, the last one too.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "terrain/fine_grid.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"

namespace {

// Fixture that plants trees without loading a planet: it fills the terrain, fine grid and view
// globals by hand and gives the tree code one set with four kinds.
class TreesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The kinds must be in the list before the set takes the list's head and before
        // pte2InitTrees picks from them.
        for (const char* name : {"OAK1", "OAK2", "OAK3", "OAK4"})
            pte2AddTreeListEntry(name, "", 0, 8.0f);
        // The set grows on materials 0 and 32. The tests use 33 and 40 as ground where it does
        // not.
        set_.textures[0] = 0;
        set_.textures[1] = 32;
        set_.texture_count = 2;
        set_.trees[0] = tree_list;
        set_.tree_count = 1;
        current_tree_sets = &set_;
        pte2InitTrees();
        ground(32, 10.0f, 0);
        view_at(10, 400.0f, 400.0f);
        // The last cell is set to the present one, so the first update is not taken for a cell
        // change. It runs because vegetation_reset is set.
        tree_last_cell_u = view_abs_cell_u;
        tree_last_cell_v = view_abs_cell_v;
        vegetation_reset = 1;
        view_height = 12.0f;
        view_ground = 10.0f;
    }

    // The globals outlive the test. current_tree_sets points into this fixture and has to be
    // cleared before the fixture goes.
    void TearDown() override
    {
        current_tree_sets = nullptr;
        pte2FreeTreeList();
        vegetation_reset = 0;
        ground(0, 0.0f, 0);
        view_at(0, 0.0f, 0.0f);
        view_height = 0.0f;
        view_ground = 0.0f;
    }

    // Makes the ground the same everywhere, so whether a tree grows does not depend on where it
    // was placed.
    static void ground(uint8_t material, float height, int base_weight)
    {
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column) {
                cell.material = material;
                cell.height = height;
            }
        }
        for (auto& column : fine_grid.points) {
            for (fine_point& point : column) {
                point.height = height;
                point.base_weight = base_weight;
            }
        }
    }

    // Moves the view without touching tree_last_cell_u, so the next update sees the change of cell
    // itself. The v cell stays 10.
    static void view_at(int cell_u, float in_u, float in_v)
    {
        view_cell_u = cell_u;
        view_cell_v = 10;
        view_abs_cell_u = cell_u;
        view_abs_cell_v = 10;
        view_in_cell_u = in_u;
        view_in_cell_v = in_v;
    }

    static int visible_trees()
    {
        int count = 0;
        for (const tree_instance& tree : tree_instances)
            count += tree.visible;
        return count;
    }

    pte_tree_set set_{};
    std::vector<billboard_vertex> out_ = std::vector<billboard_vertex>(tree_vertex_room);
};

TEST_F(TreesTest, TheyUpdateAfter25UnitsAndWriteFarToNear)
{
    ASSERT_TRUE(pte2UpdateTrees(out_.data()));
    vegetation_reset = 0;  // the grass pass clears it later in the frame
    view_in_cell_u += 25.0f;
    EXPECT_FALSE(pte2UpdateTrees(out_.data())) << "25 units is not enough";
    // Now 26 units from where the trees were last updated. The refused call did not move that
    // point, or this single unit would not be enough.
    view_in_cell_u += 1.0f;
    ASSERT_TRUE(pte2UpdateTrees(out_.data()));
    // Two triangles a tree; on this uniform ground every tree is visible and written.
    ASSERT_EQ(tree_triangle_count, 2 * tree_count);
    float previous = 1.0e9f;
    for (int quad = 0; quad < tree_count; ++quad) {
        // Six vertices make a quad, and the first stands at the tree's foot. Its z is the negated
        // v, hence the sign in the distance. The small tolerance covers float rounding.
        const billboard_vertex& foot = out_[6 * quad];
        const float d = std::hypot(foot.position[0] - view_in_cell_u, -foot.position[2] - view_in_cell_v);
        ASSERT_LE(d, previous + 1e-3f) << "quad " << quad;
        previous = d;
    }
    // Above the height limit the update still returns true but leaves the triangle count as it
    // was. The reset flag makes it run although the view has not moved sideways.
    view_height = view_ground + 1001.0f;
    vegetation_reset = 1;
    const int written = tree_triangle_count;
    EXPECT_TRUE(pte2UpdateTrees(out_.data())) << "high above the ground the trees still move";
    EXPECT_EQ(tree_triangle_count, written) << "and nothing is written";
}

TEST_F(TreesTest, ACellChangePlacesAllAgainAShortMoveOnlyTheWrapped)
{
    pte2UpdateTrees(out_.data());
    // With the flag still set the next update would place every tree again, and the partial case
    // could not be seen.
    vegetation_reset = 0;
    ASSERT_EQ(visible_trees(), tree_count);
    ground(40, 10.0f, 0);  // no set grows here: a placed tree vanishes
    // 100 units pass the 25-unit threshold but stay inside the 800-unit cell, from 400 to 500.
    // Just the trees that wrap around the view meet the new ground and vanish.
    view_in_cell_u += 100.0f;
    pte2UpdateTrees(out_.data());
    EXPECT_GT(visible_trees(), 0) << "trees that did not wrap keep their place";
    EXPECT_LT(visible_trees(), tree_count);
    view_at(11, 10.0f, view_in_cell_v);
    pte2UpdateTrees(out_.data());
    EXPECT_EQ(visible_trees(), 0) << "a new cell places every tree again";
}

TEST_F(TreesTest, NoTreeOnBareFineGroundTooHighAMaterialOrLowBareGround)
{
    const struct {
        const char* what;
        uint8_t material;
        float height;
        int base_weight;
        bool grows;
    } cases[] = {
        {"base weight 245", 32, 10.0f, 245, true},
        {"base weight 246", 32, 10.0f, 246, false},
        {"material 33", 33, 10.0f, 0, false},
        {"material 0 at 4.0", 0, 5.0f, 0, true},
        {"material 0 below 4.0", 0, 4.9f, 0, false},
    };
    // Each case changes one condition against the limit next to it: base weight 245 against 246,
    // and on material 0 a ground height of 5.0 against 4.9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ground(c.material, c.height, c.base_weight);
        // A copy is placed, so tree_instances stays as it was. Material -1 equals no ground
        // material, so nothing carries over from the earlier placing.
        tree_instance tree = tree_instances[0];
        tree.material = -1;
        pte2PlaceTree(tree);
        EXPECT_EQ(tree.visible != 0, c.grows);
        // The request is cleared even where no tree grows.
        EXPECT_EQ(tree.needs_placement, 0);
    }
}

TEST_F(TreesTest, TheNearListHoldsTreesCloserThan100)
{
    // Trees are first moved out to 300 units. Then tree 5 goes to 99, inside the limit, and tree 6
    // to exactly 100, which is already outside.
    for (tree_instance& tree : tree_instances) {
        tree.u = view_in_cell_u + 300.0f;
        tree.v = view_in_cell_v;
    }
    tree_instances[5].u = view_in_cell_u + 99.0f;
    tree_instances[6].u = view_in_cell_u;
    tree_instances[6].v = view_in_cell_v - 100.0f;
    pte2UpdateTrees(out_.data());
    ASSERT_EQ(near_tree_count, 1);
    EXPECT_DOUBLE_EQ(near_trees[0].u, view_in_cell_u + 99.0f);
}

TEST_F(TreesTest, EveryKindIsChosenAndNoKindsPlantNoTrees)
{
    std::vector<int> chosen(4);
    // Each kind has four templates in a row, so the distance from the first template divided by 4
    // is the kind: template 6 belongs to kind 1.
    for (const tree_instance& tree : tree_instances)
        ++chosen[(tree.template_ - &tree_templates[0][0]) / 4];
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(chosen[kind], 0) << "kind " << kind;

    // Freeing the list leaves set_.trees[0] pointing at nothing usable. The count must therefore
    // be 0 before pte2InitTrees reads the set again.
    pte2FreeTreeList();
    set_.tree_count = 0;  // its kinds went with the list
    pte2InitTrees();
    EXPECT_EQ(tree_template_count, 0);
    pte2UpdateTrees(out_.data());
    EXPECT_EQ(tree_triangle_count, 0) << "no kinds, no trees";
}

}  // namespace
