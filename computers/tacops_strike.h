// The tactical map's orbital strike: the launch of the chosen weapon at the aimed point.
#pragma once

// Launches the strike weapon at tacops_ots_target; the strike state starts over.
void tacops_strike_launch();
// Milliseconds the chosen strike weapon takes to acquire an aimed point ("TMACQ"); 0 without one.
int tacops_strike_acquire_ms();
