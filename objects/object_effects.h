// The damage textures a wreck's model is drawn with, loaded on first use by
// dynamic::apply_damage_skin; the index lives in dynamic.damage_skin.
#pragma once

struct Bitmap;

inline constexpr int damage_texture_count = 4;

// "damageL1.tga" to "damageL4.tga"; null until loaded.
extern Bitmap* damage_texture_nodes[damage_texture_count];
