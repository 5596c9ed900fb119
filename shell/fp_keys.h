// The command handler of the player on foot: one call per frame, paused too.
#pragma once

// Keys wait in their queue while it runs; set whenever the person is busy with an action.
extern int fp_key_lockout_ms;
// The mouse wheel's movement of the frame for the on-foot displays; 0 while the right or middle
// button is held.
extern int mouse_wheel_delta;

void fp_keys();
