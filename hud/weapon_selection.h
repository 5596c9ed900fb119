// The player's weapon selection, kept as the weapon slot of designation record 0.
#pragma once

// Points the selection at the first weapon slot of player_craft that holds the item.
void hud_select_weapon_item(int item);
