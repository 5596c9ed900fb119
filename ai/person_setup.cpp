#include "objects/dynamic.h"

// TODO(stand-in): person equipment is not built yet; a new person carries nothing.
void dynamic::fp_equip()
{
}

// TODO(stand-in): the weapon choice of persons is not built yet; nothing is chosen.
void dynamic::fp_best_weapon(int flag)
{
    (void)flag;
}
