// The flight instruments of the head-up display: flight path marker, terrain cue, gun cross and
// aiming reticle, pitch ladder, altitude and speed tapes and the attack envelope box.
#pragma once

// Time left before the terrain warning voice may play again.
extern int terrain_warning_repeat_ms;
// The ion disruptor readiness value seen in the previous frame.
extern int iod_ready_last;

// Flight path marker, terrain cue, gun cross or aiming reticle, readiness beep and pitch ladder;
// the rectangle clips the ladder.
void flight_hud_draw(int left, int top, int right, int bottom);
// Altitude read-out and tape around the value box centred at (x, y); planet surfaces only.
void altitude_tape_draw(int x, int y, int half_height, bool compact);
// Speed read-out, the tape when asked for, and the commanded-speed marker.
void speed_tape_draw(int x, int y, int half_height, bool tape);
// The attack envelope box for the selected target, centred at (x, y).
void attack_envelope_draw(int x, int y, int half_size, int marker_size);
