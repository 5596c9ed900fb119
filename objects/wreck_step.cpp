#include "objects/dynamic.h"

// TODO(stand-in): wreck skins are not built yet; a sleeping object keeps its look.
void dynamic::apply_damage_skin()
{
}

// TODO(stand-in): the wreck's break-apart, explosion and fragments are not built yet; the wreck
// only ages through step_dying.
void dynamic::destroyed_step(int ms)
{
    (void)ms;
}
