// The save file of the running world.
#pragma once

// Writes the running world to its save file.
void write_player_sav();
