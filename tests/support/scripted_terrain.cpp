/*
 * Installs a function that computes the ground from a layout instead of a height map, and removes
 * it on destruction. The layout is one file-wide object because the static sample_at() has no
 * fixture to read, so two fixtures at once would share it.
 */
#include "support/scripted_terrain.h"

#include <cmath>

namespace test_support {

namespace {

terrain_layout scripted_layout;

}  // namespace

ScriptedTerrain::ScriptedTerrain(const terrain_layout& layout)
{
    scripted_layout = layout;
    terrain_script = &ScriptedTerrain::sample_at;
}

ScriptedTerrain::~ScriptedTerrain()
{
    terrain_script = nullptr;
    terrain_hit = 0;
    terrain_fine_hit = 0;
    ground_normal = vec3d{0.0, 0.0, 1.0};
}

terrain_layout& ScriptedTerrain::layout()
{
    return scripted_layout;
}

terrain_sample ScriptedTerrain::sample_at(double x, double y)
{
    (void)y;
    const terrain_layout& l = scripted_layout;
    terrain_sample sample;
    if (x >= l.map_edge_x)
        return sample;
    sample.on_map = true;
    sample.fine_grid = true;
    // With a width of 1000 before a plateau at 5000, rising from 0 to 500, x = 4500 gives height
    // 250. A zero width never reaches the division, since the plateau test takes x first.
    const double ramp_from = l.plateau_from_x - l.ramp_width;
    if (x < l.sea_to_x) {
        sample.height = -l.sea_depth;
    } else if (x >= l.plateau_from_x) {
        sample.height = l.plateau_height;
    } else if (x >= ramp_from) {
        const double rise = l.plateau_height - l.land_height;
        sample.height = static_cast<float>(l.land_height + rise * (x - ramp_from) / l.ramp_width);
        const double length = std::sqrt(rise * rise + l.ramp_width * l.ramp_width);
        sample.normal = vec3d{-rise / length, 0.0, l.ramp_width / length};
    } else {
        sample.height = l.land_height;
    }
    return sample;
}

}  // namespace test_support
