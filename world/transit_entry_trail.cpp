#include "objects/dynamic.h"

// TODO(stand-in): the model's motion contrail of kind 5 on its first /COCKPIT node is not attached
// yet; only the object's mark of a running entry trail is kept.
void dynamic::entry_trail_on()
{
    if ((fx_flags & FX_TRANSITION) != 0)
        return;
    fx_flags |= FX_TRANSITION;
}

void dynamic::entry_trail_off()
{
    fx_flags = static_cast<uint8_t>(fx_flags & ~FX_TRANSITION);
}
