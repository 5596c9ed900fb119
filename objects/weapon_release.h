// What the player's vehicles say when their weapons run out.
#pragma once

struct dynamic;

// The out-of-weapons voice when the player's command craft or fighter has no loaded weapon left.
void ammo_warning();
// Neither hardpoints nor launchers of the vehicle hold a weapon.
bool no_loaded_weapons(const dynamic& vehicle);
