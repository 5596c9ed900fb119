// The trees around the viewer: 2536 billboards over a 1000-unit tile that travels with the view,
// chosen by the climate's tree sets and the ground under them, written far to near.
#pragma once

#include <cstdint>

#include "terrain/billboard_vertex.h"

struct tree_instance {
    float u;  // relative to the origin of the view's cell
    float height;
    float v;
    int32_t material;  // the ground the template was last chosen for
    uint8_t needs_placement;
    uint8_t visible;
    int32_t variant;  // 0..3: the member of the kind's group of four
    const billboard_vertex* template_;  // four corners; null without tree kinds
};

struct near_tree {
    double u;
    double v;
};

inline constexpr int tree_count = 2536;
inline constexpr int tree_template_total = 20;
inline constexpr int tree_near_total = 256;
inline constexpr float tree_near_radius = 100.0f;
inline constexpr float tree_max_view_height = 1000.0f;
// Room for twice the trees' six vertices, as the device buffer has.
inline constexpr int tree_vertex_room = 2 * tree_count * 6;

extern tree_instance tree_instances[tree_count];
extern float tree_distances[tree_count];
extern billboard_vertex tree_templates[tree_template_total][4];
extern int tree_template_count;
extern near_tree near_trees[tree_near_total];
extern int near_tree_count;
extern int tree_triangle_count;
extern int tree_texture;
extern int tree_vertex_buffer;  // -1 when none
extern float tree_last_pos_u;
extern float tree_last_pos_v;
extern int tree_last_cell_u;
extern int tree_last_cell_v;
extern uint8_t trees_on;
extern int vegetation_light;

// Builds a template per tree kind, scatters the trees and makes the vegetation light.
void pte2InitTrees();
// The tree's height, visibility and template at its place.
void pte2PlaceTree(tree_instance& tree);
// Moves the trees with the view when it changed cell, jumped or went 25 units, and then writes the
// visible ones far to near into `out` (tree_vertex_room vertices); false when nothing was updated.
bool pte2UpdateTrees(billboard_vertex* out);
void pte2DrawTrees();
// The trees' device buffer, made again after a device reset.
void pte2RestoreTreeBuffer();
void pte2ReleaseTreeBuffer();
void pte2CreateVegetationLight();
void pte2ShutdownTrees();
