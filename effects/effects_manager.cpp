#include "effects/effects_manager.h"

EffectsManager effects_manager;

// TODO(stand-in): no effect definitions are read yet.
void load_contrail_defs()
{
}

void load_specialfx_defs()
{
}
