// The command craft's turret arrays and the player's weapon slots as the weapon code reads them.
#pragma once

// Percent efficiency of turret array n of the command craft.
int cc_turret_efficiency(int n);

// Marks the player record's weapon slots of the craft slot whose missiles ran out as empty.
void craft_empty_weapon_slots(int slot);
