#include "scene/region_effects.h"

// TODO(stand-in): muzzle flashes, tractor beams and laser bolts are not drawn yet.
void draw_region_effects(region* r, const frame3d& camera)
{
    (void)r;
    (void)camera;
}
