#include "scene/region_scene.h"

int body_lights[4] = {-1, -1, -1, -1};
float body_depth_near = 0.0f;
float body_depth_far = 0.0f;
int detailed_body_count = 0;

void draw_region_scene(region* r)
{
    (void)r;
}

int compute_scene_depth_ranges(region* r, const frame3d& camera)
{
    (void)r;
    (void)camera;
    return 0;
}

void draw_region_objects(region* r, frame3d camera, bool* first_view)
{
    (void)r;
    (void)camera;
    (void)first_view;
}
