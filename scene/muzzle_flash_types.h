// The muzzle-flash look of an object type, from its class.
#pragma once

// Flash kind of rounds of the type; 0 (no flash) when the class gives none.
int objdef_flash_kind(int type);
// Size of the flashes at the type's guns and turrets; 1.0 when the class gives none.
float objdef_gun_flash_scale(int type);
float objdef_turret_flash_scale(int type);
