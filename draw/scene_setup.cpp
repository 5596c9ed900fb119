#include "draw/scene_setup.h"

// TODO(stand-in): the starfield and asteroid fields are not built yet.
void init_stars()
{
}

void asteroid_fields_expire(int now_ms, int force)
{
    (void)now_ms;
    (void)force;
}
