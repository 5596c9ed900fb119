/*
 * Passes HUD weapon choices to the missile selection; any nonzero direction becomes true.
 */
#include "objects/weapon_selection.h"

#include "objects/missile_selection.h"
#include "objects/target_picks.h"

void hud_select_weapon_item(int item)
{
    missile_select_item(item);
}

void hud_cycle_weapon(int direction)
{
    missile_select_step(direction != 0);
}
