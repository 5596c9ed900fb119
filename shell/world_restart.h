// Building and freeing the world.
#pragma once

// Builds the world from the running save file or the start region and scenario; leaves the
// controlled object in player_craft.
void restart();
void free_world();

// One loading screen: the caption centred over a progress bar of the fraction (0.0 to 1.0), the
// detail under the bar. Nothing without a renderer.
void loading_progress(float fraction, const char* caption, const char* detail);
