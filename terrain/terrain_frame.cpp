#include "terrain/terrain_frame.h"

// TODO(stand-in): the terrain engine has no texture cache yet.
void planet_texture_cache_reset()
{
}

// TODO(stand-in): the terrain engine has no per-frame switches yet.
void pte_set_frame_options(bool grass, bool trees, bool flocks, bool cloud_plane)
{
    (void)grass;
    (void)trees;
    (void)flocks;
    (void)cloud_plane;
}
