// The weapon-effect look of an object type: its muzzle flashes from its class, its projectile
// picture from its model.
#pragma once

// Flash kind of rounds of the type; 0 (no flash) when the class gives none.
int objdef_flash_kind(int type);
// Size of the flashes at the type's guns and turrets; 1.0 when the class gives none.
float objdef_gun_flash_scale(int type);
float objdef_turret_flash_scale(int type);

struct objdef;
// The picture of the type's projectiles: the lower-case name of its model's last SINGLEFRAME tag
// on the root node with ".tga"; null when the model has none or cannot be loaded. Kept once found;
// read again at every call until then.
const char* objdef_single_frame_texture(const objdef& def, int type);
