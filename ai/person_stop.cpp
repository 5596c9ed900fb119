#include "objects/dynamic.h"

// TODO(stand-in): the on-foot animation is not built yet; the person only loses its horizontal
// velocity, not its walk.
void dynamic::fp_stop()
{
    vel.x = 0.0;
    vel.y = 0.0;
}
