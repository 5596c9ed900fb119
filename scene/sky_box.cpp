#include "scene/sky_box.h"

void draw_skybox(const frame3d& camera, region* r)
{
    (void)camera;
    (void)r;
}
