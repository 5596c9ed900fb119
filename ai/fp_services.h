// Services of the player's person on foot that the player's controls call.
#pragma once

struct dynamic;

// The walking model: turns the held movement inputs into the person's motion for ms.
void fp_move(dynamic* person, int ms);
// Raises (1) or lowers (0) the person's display device.
void fp_set_die(dynamic* person, int raised);
// Mode 0 uses what the hands hold (fires, or designates with the target designator), mode 1
// throws the pulled grenade or drops the mine. True when something was fired or thrown, or when a
// grenade or mine is selected and there was nothing to throw.
bool fp_fire(dynamic* person, int mode);
// The launch kind of a person's round, given as the item id the item manager fired (-1 for a
// mode without an ammunition item).
int fp_round_launch_kind(int round);
// The reload key: the zoom drops back and the mode in hand reloads.
void fp_reload(dynamic* person);
void fp_use_medkit(dynamic* person);
void fp_use_toolkit(dynamic* person);
