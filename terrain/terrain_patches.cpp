/*
 * Decides how the grounds of neighbouring cells overlap a cell. pte2PatchLayers collects the
 * higher grounds around it, marks for each one the neighbours that have it as a bit pattern, and
 * lets pte_transition_for turn the pattern into a mask type and rotation. At a shore on a planet
 * with water, the base is first replaced by a coast tile. That step writes back into
 * terrain_cells, including the corner heights of neighbouring cells, so the window must be filled
 * beforehand and a call affects more than its own patch.
 */
#include "terrain/terrain_patches.h"

#include <algorithm>

#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_cells.h"

namespace {

constexpr int patches_top_ground = 200;  // higher grounds sort as this
constexpr uint8_t patches_site_ground = 128;
constexpr uint8_t patches_site_variant = 20;

// A rule matches when all its bits are set; further bits do not matter.
struct patches_rule {
    uint8_t selected;
    pte_transition result;
};

// Applied in order, each later match overriding: the pattern of selected neighbours picks the
// mask, the rotation turns it.
constexpr patches_rule patches_rules[] = {
    {pte_nw, {5, 0}},
    {pte_ne, {5, 3}},
    {pte_sw, {5, 1}},
    {pte_se, {5, 2}},
    {pte_nw | pte_se, {16, 0}},
    {pte_ne | pte_sw, {16, 1}},
    {pte_nw | pte_ne, {4, 0}},
    {pte_ne | pte_se, {4, 3}},
    {pte_se | pte_sw, {4, 2}},
    {pte_sw | pte_nw, {4, 1}},
    {pte_nw | pte_ne | pte_sw, {7, 0}},
    {pte_ne | pte_se | pte_nw, {7, 3}},
    {pte_se | pte_sw | pte_ne, {7, 2}},
    {pte_sw | pte_nw | pte_se, {7, 1}},
    {pte_nw | pte_ne | pte_sw | pte_se, {8, 0}},  // the same in every rotation
    {pte_n, {1, 2}},
    {pte_w, {1, 3}},
    {pte_e, {1, 1}},
    {pte_s, {1, 0}},
    {pte_n | pte_sw, {9, 0}},
    {pte_w | pte_se, {9, 1}},
    {pte_e | pte_nw, {9, 3}},
    {pte_s | pte_ne, {9, 2}},
    {pte_n | pte_se, {10, 0}},
    {pte_w | pte_ne, {10, 1}},
    {pte_e | pte_sw, {10, 3}},
    {pte_s | pte_nw, {10, 2}},
    {pte_n | pte_sw | pte_se, {11, 0}},
    {pte_w | pte_ne | pte_se, {11, 1}},
    {pte_e | pte_sw | pte_nw, {11, 3}},
    {pte_s | pte_nw | pte_ne, {11, 2}},
    {pte_n | pte_s, {13, 2}},
    {pte_w | pte_e, {13, 1}},
    {pte_n | pte_w, {3, 3}},
    {pte_w | pte_s, {3, 0}},
    {pte_e | pte_n, {3, 2}},
    {pte_s | pte_e, {3, 1}},
    {pte_n | pte_w | pte_se, {12, 0}},
    {pte_w | pte_s | pte_ne, {12, 1}},
    {pte_e | pte_n | pte_sw, {12, 3}},
    {pte_s | pte_e | pte_nw, {12, 2}},
    {pte_n | pte_w | pte_e, {14, 1}},
    {pte_w | pte_s | pte_n, {14, 2}},
    {pte_e | pte_n | pte_s, {14, 0}},
    {pte_s | pte_e | pte_w, {14, 3}},
    {pte_n | pte_w | pte_e | pte_s, {15, 0}},
};

// Neighbour offsets in bit order.
constexpr int patches_offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Eight neighbours give at most eight grounds, so the ninth slot keeps a zero after the last one
// even when all differ.
struct patches_grounds {
    uint8_t around[8];
    int sorted[9] = {};  // distinct higher grounds, ascending; zero past the count
    int count = 0;
};

patches_grounds patches_read(int u, int v, int centre)
{
    patches_grounds g;
    for (int k = 0; k < 8; ++k)
        g.around[k] = terrain_cells[pte_wrap_cell(u + patches_offsets[k][0])][pte_wrap_cell(v + patches_offsets[k][1])].material;
    // Such centres get no layers: the neighbours are read, but the count stays 0.
    if (centre >= 127)
        return g;
    for (const uint8_t m : g.around) {
        const int ground = std::min<int>(m, patches_top_ground);
        // Only grounds above the centre spread over it, each listed once: around a centre of 2,
        // neighbours 5, 3, 5 and 1 leave 3 and 5 after sorting.
        if (m > centre && std::find(g.sorted, g.sorted + g.count, ground) == g.sorted + g.count)
            g.sorted[g.count++] = ground;
    }
    std::sort(g.sorted, g.sorted + g.count);
    return g;
}

uint8_t patches_select(const patches_grounds& g, bool coast, int ground)
{
    uint8_t selected = 0;
    for (int k = 0; k < 8; ++k) {
        const uint8_t m = g.around[k];
        // For a coast, any neighbour that is neither ground 0 nor coast counts as land and the
        // ground number is ignored; otherwise the ground must match.
        if (coast ? m != 0 && m != pte_coast_ground : m == ground)
            selected |= static_cast<uint8_t>(1u << k);
    }
    return selected;
}

// The coast tile replaces the base: the shore is drawn at the zero level.
void patches_make_coast(int u, int v, TerrainPatch& patch, pte_transition shore)
{
    // Needs u and v already wrapped, as they index the window directly.
    TerrainCell& cell = terrain_cells[u][v];
    cell.height = 0.0f;
    cell.coast = 1;
    cell.variant = shore.type;
    cell.random = shore.rotation;
    // A cell stores the height of one corner, so the other three belong to the next cells in u, in
    // v and in both. Left as they were, the tile would tilt away from the water level.
    terrain_cells[pte_wrap_cell(u + 1)][v].height = 0.0f;
    terrain_cells[u][pte_wrap_cell(v + 1)].height = 0.0f;
    terrain_cells[pte_wrap_cell(u + 1)][pte_wrap_cell(v + 1)].height = 0.0f;
    patch.base_ground = pte_coast_ground;
    patch.base_variant = shore.type;
    patch.coast_rotation = shore.rotation;
}

}  // namespace

pte_transition pte_transition_for(uint8_t selected)
{
    // Returned when no rule matches, which is the case for an empty pattern.
    pte_transition result{1, 1};
    for (const patches_rule& rule : patches_rules) {
        // For north-west, north and north-east together the corner rules match first, giving {5,
        // 0}, {5, 3} and {4, 0}, but the later rule for north overrides them with {1, 2}.
        if ((selected & rule.selected) == rule.selected)
            result = rule.result;
    }
    return result;
}

void pte2PatchLayers(int u, int v, TerrainPatch& patch)
{
    u = pte_wrap_cell(u);
    v = pte_wrap_cell(v);
    TerrainCell& cell = terrain_cells[u][v];
    patch.base_ground = cell.material;
    patch.base_variant = cell.variant;
    patch.flattened = cell.flattened;
    // Cleared on each call, so a cell does not stay marked after its site ground is gone.
    cell.special = 0;
    const int centre = cell.material;
    const patches_grounds g = patches_read(u, v, centre);
    // The grounds are in ascending order, so when there are too many the lowest ones are kept.
    patch.layer_count = static_cast<uint8_t>(std::min(g.count, pte_max_layers));
    bool coast = (centre == 0 || centre == pte_coast_ground) && pte_current_type != nullptr &&
                 pte_current_type->has_water_map;
    bool any = false;
    for (int t = 0; t <= patch.layer_count; ++t) {
        const uint8_t selected = centre >= 127 ? 0 : patches_select(g, coast, g.sorted[t]);
        // Once a pattern has been found, the following layers are written too; open sea with no
        // land around finds none and keeps its plain base.
        any = any || selected != 0;
        if (!any)
            continue;
        const uint8_t ground = static_cast<uint8_t>(g.sorted[t]);
        patch.layer_grounds[t] = ground;
        patch.layer_variants[t] = ground < patches_site_ground ? cell.variant : patches_site_variant;
        if (ground >= patches_site_ground)
            cell.special = 1;
        const pte_transition transition = pte_transition_for(selected);
        patch.layer_types[t] = transition.type;
        patch.layer_rotations[t] = transition.rotation;
        if (coast) {
            patches_make_coast(u, v, patch, transition);
            coast = false;
            // A sea cell with ground 3 to the north runs layer 0 twice: first to make the coast
            // tile from the land pattern, then to write the layer for ground 3 over the same
            // entry. With coast cleared, this repeat happens only once per call.
            --t;  // the same layer again, as an ordinary one
        }
    }
}
