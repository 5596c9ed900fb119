// The player's jump through a targeted gate, the flux-field and wormhole jump of the cheat key.
#pragma once

// Outside an anomaly, the player's craft jumps through its selected target when that is a jump
// gate, flux field or wormhole item; otherwise nothing happens.
void transit_gate_jump();
