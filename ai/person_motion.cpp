#include "objects/dynamic.h"

// TODO(stand-in): the on-foot walking model is not built yet; every person walks at the normal
// factor.
float dynamic::fp_speed_factor() const
{
    return 1.0f;
}
