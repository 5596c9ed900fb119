#include "scene/starfield.h"

#include "core/vec3d.h"

void draw_stars(region* r, const frame3d& camera, int flag)
{
    (void)r;
    (void)camera;
    (void)flag;
}

void update_sun(const region* r, int surface_kind, frame3d& out, const frame3d& camera)
{
    (void)r;
    (void)surface_kind;
    out = camera;
}
