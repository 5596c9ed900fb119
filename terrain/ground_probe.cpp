/*
 * Answers how high the ground is at a point and which way it faces. A position is turned into map
 * coordinates, then sampled from the fine grid near the view or from the coarse cells beyond it,
 * both as flat triangles. If terrain_script is set it replaces this whole path. pte_height_at
 * leaves its hit flags and normal in shared globals that the next query overwrites, so they must
 * be read straight after the call.
 */
#include "terrain/ground_probe.h"

#include <cmath>

#include "terrain/fine_grid.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"

uint8_t terrain_hit = 1;
uint8_t terrain_fine_hit = 0;
vec3d ground_normal{0.0, 0.0, 1.0};
double pte_half_map = 0.0;

float flat_terrain_height = 0.0f;
terrain_script_fn terrain_script = nullptr;

namespace {

constexpr double probe_reach = 102400.0;
constexpr float probe_fine_steps = 32.0f;

bool probe_planet_loaded()
{
    return pte_planet != nullptr && terrain.planet_ready;
}

bool probe_gaseous()
{
    return pte_current_type != nullptr && pte_current_type->gaseous == 1;
}

struct probe_grid_point {
    int column;
    int row;
    float tu;
    float tv;
    float fu;
    float fv;
};

// The point's place in the fine grid: column and row of its step, and where in the step it lies.
probe_grid_point probe_locate(double u, double v)
{
    // The offset from the view is taken in double before narrowing, which keeps the fraction exact
    // far from the map's origin.
    probe_grid_point p;
    p.fu = (view_offset_u + static_cast<float>(u - view_u)) / pte_cell_size;
    p.fv = (view_offset_v + static_cast<float>(v - view_v)) / pte_cell_size;
    const float gu = (p.fu - view_cell_u) * probe_fine_steps;
    const float gv = (p.fv - view_cell_v) * probe_fine_steps;
    const float i = std::floor(gu);
    const float j = std::floor(gv);
    // Columns start one cell before the view's cell and rows run against v. With gu and gv both
    // 5.25 the column is 37, the row 58, tu 0.25 and tv 0.75.
    p.column = static_cast<int>(i) + 32;
    p.row = 63 - static_cast<int>(j);
    p.tu = gu - i;
    p.tv = 1.0f - (gv - j);
    return p;
}

// A NaN coordinate fails these comparisons and so counts as far away.
bool probe_near_view(double u, double v)
{
    const double du = u - view_u;
    const double dv = v - view_v;
    return du >= -probe_reach && du <= probe_reach && dv >= -probe_reach && dv <= probe_reach;
}

bool probe_in_fine(const probe_grid_point& p)
{
    // The interpolation also reads column + 1 and row + 1, so indices up to 95 are used.
    return p.column > 0 && p.column <= 94 && p.row > 0 && p.row <= 94;
}

// Each fine step is two triangles split along the diagonal from (i, j) to (i + 1, j + 1).
void probe_fine(const probe_grid_point& p, pte_height_sample& s)
{
    const int c = p.column;
    const int r = p.row;
    s.step = 25.0f;
    s.fine = 1;
    s.hit = 1;
    // Below the diagonal sum of 1 the point lies in the triangle at (c, r). Since tv grows as v
    // falls, its slope is subtracted.
    if (p.tu + p.tv <= 1.0f) {
        s.slope_u = pte2FineHeight(c + 1, r) - pte2FineHeight(c, r);
        s.slope_v = pte2FineHeight(c, r) - pte2FineHeight(c, r + 1);
        s.height = pte2FineHeight(c, r) + p.tu * s.slope_u - p.tv * s.slope_v;
    } else {
        s.slope_u = pte2FineHeight(c + 1, r + 1) - pte2FineHeight(c, r + 1);
        s.slope_v = pte2FineHeight(c + 1, r) - pte2FineHeight(c + 1, r + 1);
        s.height = pte2FineHeight(c + 1, r + 1) + (p.tu - 1.0f) * s.slope_u + (1.0f - p.tv) * s.slope_v;
    }
}

// Indices are wrapped here, so neighbours across the map's edge can be asked for directly.
float probe_cell(int a, int b)
{
    return terrain_cells[pte_wrap_cell(a)][pte_wrap_cell(b)].height;
}

// The coarse cell split along its diagonal, interpolated with the fraction of the unwrapped index.
void probe_coarse(const probe_grid_point& p, pte_height_sample& s)
{
    const float ci = std::floor(p.fu);
    const float cj = std::floor(p.fv);
    const float su = p.fu - ci;
    const float sv = p.fv - cj;
    const int i = static_cast<int>(ci);
    const int j = static_cast<int>(cj);
    s.step = pte_cell_size;
    s.hit = 1;
    // With heights 10 at (i, j), 14 at (i + 1, j) and 20 at (i + 1, j + 1), su 0.75 and sv 0.25
    // give slopes 4 and 6 and a height of 14 - 1 + 1.5 = 14.5.
    if (sv <= su) {
        s.slope_u = probe_cell(i + 1, j) - probe_cell(i, j);
        s.slope_v = probe_cell(i + 1, j + 1) - probe_cell(i + 1, j);
        s.height = probe_cell(i + 1, j) + (su - 1.0f) * s.slope_u + sv * s.slope_v;
    } else {
        s.slope_u = probe_cell(i + 1, j + 1) - probe_cell(i, j + 1);
        s.slope_v = probe_cell(i, j + 1) - probe_cell(i, j);
        s.height = probe_cell(i, j + 1) + su * s.slope_u + (sv - 1.0f) * s.slope_v;
    }
}

// Sets the same globals as the planet path, so callers need not know which one answered.
float probe_scripted(const vec3d& position)
{
    const terrain_sample sample = terrain_script(position.x, position.y);
    terrain_hit = sample.on_map ? 1 : 0;
    terrain_fine_hit = sample.fine_grid ? 1 : 0;
    ground_normal = sample.normal;
    return sample.height;
}

double probe_half_map()
{
    return terrain.map_blocks * static_cast<double>(pte_block_size) * 0.5;
}

}  // namespace

// On a gaseous planet or beyond the reach the sample is returned with its initial members.
pte_height_sample pte_sample_height(double u, double v)
{
    pte_height_sample s;
    if (probe_gaseous() || !probe_near_view(u, v))
        return s;
    const probe_grid_point p = probe_locate(u, v);
    if (probe_in_fine(p))
        probe_fine(p, s);
    else
        probe_coarse(p, s);
    return s;
}

float pte_height_at(const vec3d& position)
{
    if (terrain_script != nullptr)
        return probe_scripted(position);
    // Reset first, so that without a planet the flat height comes with no hit and an upright
    // normal.
    terrain_hit = 0;
    terrain_fine_hit = 0;
    ground_normal = {0.0, 0.0, 1.0};
    if (!probe_planet_loaded())
        return flat_terrain_height;
    pte_half_map = probe_half_map();
    // The world origin is the middle of the map: u grows with y and v falls as x grows.
    const pte_height_sample s = pte_sample_height(pte_half_map + position.y, pte_half_map - position.x);
    terrain_hit = s.hit;
    terrain_fine_hit = s.fine;
    // The slopes are height differences over one step, so the step itself is the upward part. The
    // swapped axes and the sign follow from the mapping of x and y to v and u above.
    vec3d_normalize(ground_normal, vec3d{s.slope_v, -s.slope_u, s.step});
    return s.height;
}

bool pte_in_fine_grid(double u, double v)
{
    return !probe_gaseous() && probe_near_view(u, v) && probe_in_fine(probe_locate(u, v));
}

// Leaves the hit flags and the normal of the last height query untouched.
bool pte_in_fine_grid_at(const vec3d& position)
{
    if (terrain_script != nullptr)
        return terrain_script(position.x, position.y).fine_grid;
    if (!probe_planet_loaded())
        return false;
    pte_half_map = probe_half_map();
    return pte_in_fine_grid(pte_half_map + position.y, pte_half_map - position.x);
}
