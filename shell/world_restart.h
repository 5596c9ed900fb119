// Building and freeing the world.
#pragma once

// Builds the world from the running save file or the start region and scenario; leaves the
// controlled object in player_craft.
void restart();
void free_world();
