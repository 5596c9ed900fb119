// The command handler of the player on foot: one call per frame, paused too.
#pragma once

void fp_keys();
