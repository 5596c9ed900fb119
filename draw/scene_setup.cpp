#include "draw/scene_setup.h"

// TODO(stand-in): the starfield, sky box, fonts and asteroid fields are not built yet.
void init_stars()
{
}

void free_sky_and_fonts()
{
}

void asteroid_fields_expire(int now_ms, int force)
{
    (void)now_ms;
    (void)force;
}
