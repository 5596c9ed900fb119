// Terrain settings and caches the shell touches between frames.
#pragma once

// Planet textures are looked up again (terrain/planet_textures.cpp).
void planet_texture_cache_reset();
// The terrain's per-frame switches from the settings.
void pte_set_frame_options(bool grass, bool trees, bool flocks, bool cloud_plane);
