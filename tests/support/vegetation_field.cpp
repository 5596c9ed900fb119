/*
 * Sets the terrain's globals by hand to a flat field of one grass material, brings the grass and
 * trees up on it, and takes it all down again. plant() needs the renderer in place. clear() has to
 * run before the object goes, since current_tree_sets points into it.
 */
#include "support/vegetation_field.h"

#include "core/random.h"
#include "support/terrain_shader_reset.h"
#include "terrain/fine_grid.h"
#include "terrain/grass.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"

namespace test_support {

namespace {

constexpr int field_grass_material = 32;
constexpr int field_cell = 10;
constexpr float field_in_cell = 400.0f;

}  // namespace

void VegetationField::plant()
{
    // The trees stand where the generator puts them: the same field whatever drew numbers before.
    game_srand(1);
    pte2AddTreeListEntry("PINE", "", 0, 8.0f);
    set_ = {};
    set_.textures[0] = field_grass_material;
    set_.texture_count = 1;
    // Takes the list as it stands once the pine is in it, so the entry has to be added first.
    set_.trees[0] = tree_list;
    set_.tree_count = 1;
    current_tree_sets = &set_;
    for (auto& column : terrain_cells) {
        for (TerrainCell& cell : column) {
            cell = {};
            cell.material = field_grass_material;
        }
    }
    for (auto& column : fine_grid.points) {
        for (fine_point& point : column)
            point = {};
    }
    view_cell_u = view_abs_cell_u = field_cell;
    view_cell_v = view_abs_cell_v = field_cell;
    view_in_cell_u = view_in_cell_v = field_in_cell;
    view_ground = 0.0f;
    view_height = 2.0f;
    pte2InitGrass();
    pte2InitTrees();
    grass_last_cell_u = tree_last_cell_u = field_cell;
    grass_last_cell_v = tree_last_cell_v = field_cell;
    vegetation_reset = 1;
}

void VegetationField::clear()
{
    // The trees and grass go before their programs, and the set pointer is dropped before the list
    // its entry came from is freed.
    pte2ShutdownTrees();
    pte2ReleaseGrass();
    release_billboard_programs();
    current_tree_sets = nullptr;
    pte2FreeTreeList();
    grass_on = 1;
    trees_on = 1;
    vegetation_reset = 0;
    view_height = 0.0f;
}

}  // namespace test_support
