// The damage textures a wreck's model is drawn with, loaded on first use by
// dynamic::apply_damage_skin; the index lives in dynamic.damage_skin. Their slots
// (damage_texture_nodes) live with the bitmap cache, which empties a slot when it frees the bitmap.
#pragma once

#include "draw/bitmap_cache.h"
