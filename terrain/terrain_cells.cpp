/*
 * Fills the cell window as the view moves. pte2ScrollWindow records the view's map cell, selects
 * the near craters, then either refills the whole window or only the strips a step uncovers. Both
 * ways end in pte2FillCell, which builds a cell's height, shade, ground and colour from the map
 * byte, the latitude tables, the global relief and the craters. The order matters: the origin
 * moves before its strip is filled, and the crater stamp sets the shared shade samples before the
 * map values are added. On a gaseous planet the origin still follows the view but the cells are
 * left alone.
 */
#include "terrain/terrain_cells.h"

#include <cmath>

#include "core/random.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"

TerrainCell terrain_cells[pte_window_cells][pte_window_cells];
uint32_t terrain_colour_map[pte_window_cells][pte_window_cells];
uint32_t terrain_land_mask[pte_window_cells][pte_window_cells];
int window_origin[2] = {};
int window_last_centre[2] = {};
int window_map_cell[2] = {};
int window_fill_count = 0;
float window_v_shift = 0.0f;

namespace {

constexpr int cells_half_window = 128;
constexpr int cells_map_side = 1024;
// Twice 255, so half the map's width runs through latitude rows 0 to 255 and the other half runs
// back.
constexpr int cells_latitude_span = 510;
constexpr int cells_relief_width = 512;
constexpr int cells_relief_rows = 256;
constexpr int cells_relief_middle = 112;
constexpr float cells_height_scale = 50.0f;
constexpr uint8_t cells_crater_level = 128;
constexpr int cells_crater_row = 256;
constexpr int cells_crater_side = 128;
constexpr int cells_tile_bias = 190;

// The two shade samples of the cell being filled.
int cells_shade_samples[2];

bool cells_gaseous()
{
    return pte_current_type != nullptr && pte_current_type->gaseous == 1;
}

bool cells_has_water()
{
    return pte_current_type != nullptr && pte_current_type->has_water_map;
}

// Latitude row 0..255 of a terrain v: the map folds at its middle, so both edges are poles.
int cells_latitude(double v)
{
    // At three quarters of the map the product is 382, which folds to 510 - 382 = 128; a quarter
    // map below zero gives -127 and mirrors to 127.
    int latitude = static_cast<int>(v / terrain.map_width * cells_latitude_span);
    if (latitude >= 255)
        latitude = cells_latitude_span - latitude;
    if (latitude < 0)
        latitude = -latitude;
    return latitude > 255 ? 255 : latitude;
}

int cells_clamp_channel(int value)
{
    return value < 0 ? 0 : value > 255 ? 255 : value;
}

// A window position relative to the origin, -128..127.
int cells_relative(int w, int origin)
{
    const int d = pte_wrap_cell(w - origin);
    // The upper half of the ring counts as behind the origin: a wrapped distance of 200 becomes
    // -56, and 128 becomes -128.
    return d > 127 ? d - pte_window_cells : d;
}

struct cells_crater_stamp {
    float height = 0.0f;
    int ground = -1;  // none
};

// Adds the near craters that cover the cell; later craters overwrite the shade and the ground of
// earlier ones, their depths add up.
cells_crater_stamp cells_stamp_craters(int rel_u, int rel_v)
{
    // The samples are cleared before the early return too, because pte2FillCell adds the map
    // values to whatever is left in them.
    cells_crater_stamp stamp;
    cells_shade_samples[0] = cells_shade_samples[1] = 0;
    if (crater_count == 0)
        return stamp;  // no crater shape to stamp with
    // Craters share the shape of the first table entry; only their radius and position differ.
    const uint8_t* const map = crater_table[0].map;
    for (int k = 0; k < near_crater_count; ++k) {
        const crater_item& crater = *near_craters[k];
        const int r = crater.radius;
        const int low_u = crater.cell_u - view_abs_cell_u - r;
        const int low_v = crater.cell_v - view_abs_cell_v - r;
        // With a radius of 0 one of these tests is true for every cell, so the divisions by r
        // below are not reached.
        if (rel_u <= low_u || rel_u >= low_u + 2 * r || rel_v <= low_v || rel_v >= low_v + 2 * r)
            continue;
        // Scales the footprint of 2r cells to the 128 columns of the shape: with r = 32, the
        // centre cell at offset 32 reads column 64.
        const int i = (rel_u - low_u) * 64 / r;
        const int j = (rel_v - low_v) * 64 / r;
        // Leaving out the border keeps the second shade sample, one column right and one row up,
        // inside the same 128 x 128 tile.
        if (i <= 0 || i >= cells_crater_side - 1 || j <= 0 || j >= cells_crater_side - 1)
            continue;
        const int profile = map[j * cells_crater_row + i] - cells_crater_level;
        cells_shade_samples[0] = profile;
        cells_shade_samples[1] = map[(j - 1) * cells_crater_row + i + 1] - cells_crater_level;
        // Depth grows with the radius: a profile of 64 and a radius of 32 add 64 * 32 / 128 = 16.
        // The division is in integers, so small products vanish.
        stamp.height += static_cast<float>(profile * r / cells_crater_level);
        // A shape row is 256 bytes, the profile in the left 128 and the material of the same spot
        // in the right 128.
        const int material = map[j * cells_crater_row + cells_crater_side + i];
        // The material table has entries 0..3; anything else keeps the cell's own ground.
        if (material != 0 && material <= 3)
            stamp.ground = special_ground_index[material];
    }
    return stamp;
}

float cells_relief_height(int mu, int mv, int t, int latitude)
{
    if (pte_planet != nullptr && pte_planet->has_global_map) {
        // The offset from the view's map cell gives the terrain point, so window_map_cell must
        // already hold the current view. A relief of 112 leaves the height unchanged.
        const int relief = static_cast<int>(pte2ReliefHeight(view_u + (mu - window_map_cell[0]) * pte_cell_size,
            view_v + (mv - window_map_cell[1]) * pte_cell_size));
        return (t - lat_height_offset[latitude] - cells_relief_middle + relief) * lat_height_scale[latitude];
    }
    return (t - lat_height_offset[latitude]) * lat_height_scale[latitude];
}

// The ground of a land cell: the last height threshold below it, one lower on rough ground.
int cells_land_material(int h, int roughness, int latitude)
{
    // Ground 2 stands when no threshold lies below the height. The loop does not stop at the first
    // match, so the last matching entry decides.
    int material = 2;
    for (int k = 0; k < ground_threshold_count; ++k) {
        if (lat_ground_thresholds[latitude][k] < h)
            material = k;
    }
    if (roughness > 5 || roughness < -5)
        material = material - 1 < 1 ? 1 : material - 1;
    return material;
}

int cells_variant()
{
    // Usually 0 to 7; about one cell in thirty gets 8 to 11 instead, and about one in sixty 12 to
    // 15, which wins when both happen.
    int variant = game_rand() % 8;
    if (game_rand() % 30 == 1)
        variant = game_rand() % 4 + 8;
    if (game_rand() % 60 == 1)
        variant = game_rand() % 4 + 12;
    return variant;
}

uint32_t cells_colour(uint32_t shade, uint32_t tile)
{
    uint32_t colour = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int channel = static_cast<int>((shade >> shift) & 0xFF) + static_cast<int>((tile >> shift) & 0xFF);
        // A shade of 128 and a tile value of 200 give 328 - 190 = 138; sums under 190 clamp to 0,
        // so a channel cannot borrow from its neighbour.
        colour |= static_cast<uint32_t>(cells_clamp_channel(channel - cells_tile_bias)) << shift;
    }
    return colour;
}

// The -du columns of a step towards +u (du < 0) or the du columns of one towards -u.
void cells_fill_columns(int du, int dv, int map_u, int map_v)
{
    const int count = du < 0 ? -du : du;
    // The u origin has already moved. For du = -3 the start is origin - 131, the same slot as
    // origin + 125 after wrapping, so the last three columns are replaced.
    const int start = du < 0 ? window_origin[0] + du - cells_half_window : window_origin[0] + cells_half_window;
    const int offset = du < 0 ? du + cells_half_window : -cells_half_window;
    for (int r = 0; r < pte_window_cells; ++r) {
        // The v origin is still the old one here, so dv, old centre minus new, takes the rows back
        // from the new view position to the map rows they hold.
        const int latitude = cells_latitude((dv + r - cells_half_window) * pte_cell_size + view_v);
        for (int k = 0; k < count; ++k)
            pte2FillCell(start + k, window_origin[1] - cells_half_window + r, map_u + offset + k,
                map_v + dv + r - cells_half_window, latitude);
    }
}

void cells_fill_rows(int dv, int map_u, int map_v)
{
    const int count = dv < 0 ? -dv : dv;
    const int start = dv < 0 ? window_origin[1] + dv - cells_half_window : window_origin[1] + cells_half_window;
    const int offset = dv < 0 ? dv + cells_half_window : -cells_half_window;
    // Both origins have moved by now, so the rows span the full new width, including the corner
    // shared with a new u strip.
    for (int r = 0; r < count; ++r) {
        const int latitude = cells_latitude((offset + r) * pte_cell_size + view_v);
        for (int k = 0; k < pte_window_cells; ++k)
            pte2FillCell(window_origin[0] - cells_half_window + k, start + r, map_u + k - cells_half_window,
                map_v + offset + r, latitude);
    }
}

void cells_refill(int ring_u, int ring_v, int map_u, int map_v)
{
    window_origin[0] = pte_wrap_cell(ring_u);
    window_origin[1] = pte_wrap_cell(ring_v);
    if (!cells_gaseous()) {
        for (int r = 0; r < pte_window_cells; ++r) {
            const int latitude = cells_latitude(r * pte_cell_size + view_v - cells_half_window * pte_cell_size);
            for (int k = 0; k < pte_window_cells; ++k)
                pte2FillCell(window_origin[0] - cells_half_window + k, window_origin[1] - cells_half_window + r,
                    map_u - cells_half_window + k, map_v - cells_half_window + r, latitude);
        }
    }
    window_last_centre[0] = ring_u;
    window_last_centre[1] = ring_v;
    view_move[0] = view_move[1] = 0.0f;
    pte2UpdateClimate(terrain);
}

// A step brought into -128..128.
int cells_step(int from, int to)
{
    // The shorter way round the ring: from 255 to 1 the difference 254 becomes -2, a step of two
    // cells towards +u.
    int d = from - to;
    if (d > cells_half_window)
        d -= pte_window_cells;
    if (d < -cells_half_window)
        d += pte_window_cells;
    return d;
}

// The u strip first (rows still where they were), then the v strip.
void cells_step_window(int ring_u, int ring_v, int map_u, int map_v)
{
    const int du = cells_step(window_last_centre[0], ring_u);
    const int dv = cells_step(window_last_centre[1], ring_v);
    window_v_shift = static_cast<float>(window_last_centre[1] - ring_v);
    if (du != 0) {
        // du is old minus new, so subtracting it moves the origin with the view.
        window_origin[0] = pte_wrap_cell(window_origin[0] - du);
        if (!cells_gaseous())
            cells_fill_columns(du, dv, map_u, map_v);
    }
    if (dv != 0) {
        window_v_shift = 0.0f;
        window_origin[1] = pte_wrap_cell(window_origin[1] - dv);
        if (!cells_gaseous())
            cells_fill_rows(dv, map_u, map_v);
    }
    window_last_centre[0] = ring_u;
    window_last_centre[1] = ring_v;
}

}  // namespace

void pte2ScrollWindow(int ring_u, int ring_v, int map_u, int map_v)
{
    // Stored even when no scroll follows, since the view's map cell is shared with other code and
    // used by the relief lookup.
    window_map_cell[0] = map_u;
    window_map_cell[1] = map_v;
    window_v_shift = 0.0f;
    // A view still in the same cell keeps the earlier window and its fill count; a rebuild goes on
    // regardless.
    if (ring_u == window_last_centre[0] && ring_v == window_last_centre[1] && !terrain.rebuild)
        return;
    window_fill_count = 0;
    // Must precede the fills, which stamp from the selected craters.
    pte2SelectNearCraters();
    if (terrain.rebuild)
        cells_refill(ring_u, ring_v, map_u, map_v);
    else
        cells_step_window(ring_u, ring_v, map_u, map_v);
}

void pte2FillCell(int wu, int wv, int mu, int mv, int latitude)
{
    ++window_fill_count;
    const int rel_u = cells_relative(wu, window_origin[0]);
    const int rel_v = cells_relative(wv, window_origin[1]);
    wu = pte_wrap_cell(wu);
    wv = pte_wrap_cell(wv);
    TerrainCell& cell = terrain_cells[wu][wv];
    const int here = pte2MapHeightAt(mu, mv);
    float height = cells_relief_height(mu, mv, here - terrain.water_level, latitude);
    // Also resets the shade samples, so it has to run before the map samples are added further
    // down.
    const cells_crater_stamp crater = cells_stamp_craters(rel_u, rel_v);
    height += crater.height;
    cell.height = height * cells_height_scale;
    cell.flattened = 0;
    cell.random = static_cast<uint8_t>(game_rand() % 255);
    // The cell's own value counts twice. With 100 here and neighbours of 108 and 112 the mean is
    // 420 / 4 = 105 and the roughness -5, just short of rough ground.
    const int mean = (here + pte2MapHeightAt(mu + 1, mv) + pte2MapHeightAt(mu + 1, mv + 1) + here) / 4;
    cell.roughness = static_cast<int8_t>(here - mean);
    cell.coast = 0;
    cells_shade_samples[0] += here;
    cells_shade_samples[1] += pte2MapHeightAt(mu + 1, mv - 1);
    cell.shade = pte2CellShade(cells_shade_samples[0], cells_shade_samples[1],
        static_cast<int>(lat_height_scale[latitude] * 16.0f), height);
    // Ground and land mask are chosen in map units, before the scale of 50. The cast cuts towards
    // zero, so -0.5 still counts as land.
    const int h = static_cast<int>(height);
    if (h < 0) {
        // Without water nothing would cover a hollow, so it is levelled to zero; with water the
        // depth is kept as sea floor.
        if (!cells_has_water())
            cell.height = 0.0f;
        cell.material = 0;
    } else {
        // A crater's own ground takes precedence over the height thresholds, but only on land.
        cell.material = static_cast<uint8_t>(crater.ground >= 0 ? crater.ground
                                                                 : cells_land_material(h, cell.roughness, latitude));
    }
    cell.variant = static_cast<uint8_t>(cells_variant());
    terrain_colour_map[wv][wu] = cells_colour(cell.shade, terrain.ground_sets[cell.material].tile_colours[cell.variant]);
    terrain_land_mask[wv][wu] = h >= 0 ? 0xFFFFFFFFu : 0u;
}

uint32_t pte2CellShade(int first_sample, int second_sample, int scale, float height)
{
    // A second sample above the first darkens the cell: at scale 16, samples 100 and 103 take 48
    // off each light channel, so 200 becomes 152. A sea floor at -20 takes off 40.
    const int d = height < 0.0f && cells_has_water() ? static_cast<int>(-2.0f * height)
                                                     : scale * (second_sample - first_sample);
    uint32_t shade = 0;
    for (int c = 0; c < 3; ++c)
        shade = shade << 8 | static_cast<uint32_t>(cells_clamp_channel(planet_light[c] - d));
    return shade;
}

int pte2MapHeightAt(int x, int y)
{
    // The mask wraps negative coordinates as well, -1 to 1023, which works only because the side
    // is a power of two.
    return terrain.pte_map[(x & (cells_map_side - 1)) + (y & (cells_map_side - 1)) * cells_map_side];
}

int pte2ReliefAt(int x, int y)
{
    return terrain.ghm_map[(x & (cells_relief_width - 1)) + (y & (cells_relief_rows - 1)) * cells_relief_width];
}

float pte2ReliefHeight(double u, double v)
{
    if (terrain.map_width == 0)
        return 0.0f;
    // The terrain map is equally wide in u and v, so a relief step in v covers twice the distance
    // of one in u.
    const float fx = static_cast<float>(u * cells_relief_width / terrain.map_width);
    const float fy = static_cast<float>(v * cells_relief_rows / terrain.map_width);
    const int i = static_cast<int>(fx);
    const int j = static_cast<int>(fy);
    const float a = fx - i;
    const float b = fy - j;
    const float g = static_cast<float>(pte2ReliefAt(i, j));
    const float h = static_cast<float>(pte2ReliefAt(i + 1, j));
    const float l = static_cast<float>(pte2ReliefAt(i, j + 1));
    const float m = static_cast<float>(pte2ReliefAt(i + 1, j + 1));
    // The square is split where a + b = 1, and each half is a plane through its three corners, so
    // the halves agree along the split. With g = 100, h = 120, l = 140, a = 0.5 and b = 0.25 the
    // result is 100 + 10 + 10 = 120.
    if (a + b > 1.0f)
        return m + (h - m) * (1.0f - b) + (l - m) * (1.0f - a);
    return g + a * (h - g) + b * (l - g);
}
