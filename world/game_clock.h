// The game clock's step, which fires the world's two event queues as their times come due.
#pragma once

// Advances game_ms and the minute clock by frame_ms, firing the minute queue once per minute
// passed and then the millisecond queue; sets blink_on and phase_bit.
void advance_game_clock();
