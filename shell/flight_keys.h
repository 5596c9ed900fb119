// The command handlers of flight and of the player on foot: one call per frame, paused too.
#pragma once

void flight_keys();
void fp_keys();
