// The planet drawing's cache of the last four planet textures ("%s.dds"), each slot remembering
// the planet-surface region it was loaded for; the bitmaps are the bitmap cache's.
#pragma once

#include "draw/bitmap_cache.h"

struct region;

extern region* planet_texture_owners[planet_texture_slots];

// Loads "%s.dds" of the name into slot 0, moving the others down (the oldest only leaves the
// cache). 0, changing nothing, when the file does not load.
int planet_texture_cache_add(const char* name);
// Loads the region's texture by its name, else by its texture name, into slot 0; a texture that
// loads under neither ends the program.
int planet_texture_load(const region& surface);
// Forgets the owner of every slot whose bitmap is gone.
void planet_texture_clear_empty_owners();
// The texture of the planet-surface region: the slot it owns, else loaded into slot 0; null
// without a region.
Bitmap* planet_texture_lookup(region* surface);
