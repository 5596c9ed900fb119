// Services of the player's person on foot that the player's controls call.
#pragma once

struct dynamic;

// The walking model: turns the held movement inputs into the person's motion for ms.
void fp_move(dynamic* person, int ms);
// Raises (1) or lowers (0) the person's display device.
void fp_set_die(dynamic* person, int raised);
// Mode 0 fires the weapon in hand, mode 1 throws the armed grenade.
void fp_fire(dynamic* person, int mode);
void fp_reload(dynamic* person);
void fp_use_medkit(dynamic* person);
void fp_use_toolkit(dynamic* person);
