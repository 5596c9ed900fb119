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

// TODO(stand-in): person equipment is not built yet; the hands stay empty.
int dynamic::fp_select_item(int kind, int mode)
{
    (void)kind;
    (void)mode;
    return -1;
}
