#include "scene/surface_scene.h"

#include "core/vec3d.h"
#include "objects/recorded_calls.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_window.h"

// TODO(stand-in): the rest of the planet-surface scene (sky dome, terrain passes, water
// reflection) is not built yet; it only moves the terrain with the viewer and records the call.
void draw_surface_scene(region* r, const frame3d& camera, bool* first_view)
{
    (void)first_view;
    record_call({"draw_surface_scene", nullptr, nullptr, 0, nullptr, {}});
    if (pte_update_camera(r, camera, 0, 1) == 0)
        return;
    pte2UpdateTerrain(terrain, true);
}
