// The steps of the world restart (world_restart_steps.cpp, world_restart_scenario.cpp).
#pragma once

// Writes a restart line to the debug log when the debug level is above the threshold.
void restart_log(int above_level, const char* line);

// The game globals a new world starts from, the player's side and the seeded random sequence.
void restart_reset_globals();
void restart_player_side();

// A new scenario from the start region: the regions, their scripted objects, the player's craft
// placed, the wing generators armed and the start triggers fired.
void restart_scenario_start();

// What every world needs after it was built or restored: fog, the minute, the player's craft
// kind, the palette, probes and missile loads, and the asset model's textures.
void restart_finish();
