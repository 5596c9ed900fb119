#include "scene/surface_scene.h"

#include "core/vec3d.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): the planet-surface scene (terrain, sky dome, water reflection) is not built
// yet; the call is only recorded.
void draw_surface_scene(region* r, const frame3d& camera, bool* first_view)
{
    (void)r;
    (void)camera;
    (void)first_view;
    record_call({"draw_surface_scene", nullptr, nullptr, 0, nullptr, {}});
}
