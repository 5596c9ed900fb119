// The save file of the running world.
#pragma once

// Writes the running world to its save file.
void write_player_sav();

// Rebuilds the world from its save file: 1 when a world was loaded, 0 when
// there was nothing to load (no file, an empty file, no player record).
int load_player_sav();
