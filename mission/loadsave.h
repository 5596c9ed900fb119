// The save file of the running world.
#pragma once

// Writes the running world to its save file. False only when a write failed: the old file is
// then kept. Nothing to write (instant action, no profile slot loaded) is no failure.
bool write_player_sav();

// Rebuilds the world from its save file: 1 when a world was loaded, 0 when
// there was nothing to load (no file, an empty file, no player record).
int load_player_sav();
