// The row of indicator lamps under the view, and the tests that light three of them.
#pragma once

// The player's craft abandoned blinks against an abandoned target; both abandoned stay lit.
bool lamp_distress();
// The selected target is friendly (blinking).
bool lamp_friendly_target();
// The autopilot is engaged (fast blinking).
bool lamp_autopilot();

// Layout x of the first of n lamps, so that the row is centred on the view.
int lamp_first_x(int count);
