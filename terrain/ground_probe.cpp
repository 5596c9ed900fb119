#include "terrain/ground_probe.h"

uint8_t terrain_hit = 0;
uint8_t terrain_fine_grid = 0;
vec3d ground_normal{0.0, 0.0, 1.0};

float flat_terrain_height = 0.0f;
terrain_script_fn terrain_script = nullptr;

namespace {

// TODO(stand-in): the terrain engine is not built yet; the ground is flat off any height map
// unless a script answers.
terrain_sample ground_probe_sample(const vec3d& position)
{
    if (terrain_script != nullptr)
        return terrain_script(position.x, position.y);
    terrain_sample flat;
    flat.height = flat_terrain_height;
    return flat;
}

}  // namespace

float pte_height_at(const vec3d& position)
{
    const terrain_sample sample = ground_probe_sample(position);
    terrain_hit = sample.on_map ? 1 : 0;
    terrain_fine_grid = sample.fine_grid ? 1 : 0;
    ground_normal = sample.normal;
    return sample.height;
}

bool pte_in_fine_grid_at(const vec3d& position)
{
    return ground_probe_sample(position).fine_grid;
}

// TODO(stand-in): surface objects (buildings, pads) are not built yet; the ray meets none.
dynamic* pte_find_ground_object(region* where, const vec3d& position, double distance)
{
    (void)where;
    (void)position;
    (void)distance;
    return nullptr;
}
