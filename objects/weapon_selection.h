// Names other parts of the game use for the missile weapon selection (objects/missile_selection.h).
#pragma once

// Selects the first slot of the player's craft holding the item, else steps forward.
void hud_select_weapon_item(int item);
