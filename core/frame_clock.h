// The frame time and the game clock that the frame loop keeps and every floor of the game reads
// (the simulation, and the models, sounds and terrain that follow the clock). The arithmetic
// lives here apart from the loop so that it runs without a window.
#pragma once

#include <cstdint>

inline constexpr int frame_ms_min = 5;
inline constexpr int frame_ms_max = 500;
inline constexpr int first_frame_ms = 100;
inline constexpr int ms_per_game_minute = 60000;
inline constexpr int twelve_second_tick_ms = 12000;

// Game time of one frame in ms (5..500); the value measured at the end of a pass serves the
// whole next pass.
extern int frame_ms;
// elapsed_ms at the previous measurement.
extern int last_tick_ms;
// Positive n multiplies the real frame time by 2^n, negative n divides it by 2^-n.
extern int8_t time_compression;

extern int game_ms;          // sum of all frame_ms; the key of the millisecond event queue
extern int minute_ms_left;   // ms left in the current game minute
extern int game_minute;      // the game clock in minutes
// Minutes a mission sets the planets' time of day ahead of the game clock; kept in the world save.
extern int32_t time_of_day_offset;
extern int blink_on;         // 1 while minute_ms_left % 750 > 600
extern int phase_bit;        // 1 << ((minute_ms_left / 100) & 15)
extern float settle_factor;  // climbs by 0.01 a pass up to exactly 1.0

// +1 per 100 ms of unpaused game time; hud_blink_phase is 1 while it is 0 or 1 modulo 4.
extern uint32_t frame_state_bits;
extern int hud_blink_phase;
// The radar's 2000 ms sweep and ping cycle, counted down by the frame loop.
extern int radar_ping_timer_ms;

// Countdowns in ms; when one runs out, its bit of hud_alert_bits is cleared.
inline constexpr int hud_alert_timer_count = 4;
inline constexpr int hud_info_timer = 3;  // index of the information timer
extern int hud_alert_timers[hud_alert_timer_count];
extern int hud_alert_bits;

// Accumulators that gain frame_ms each pass and lose their period when they exceed it.
inline constexpr int phase_timer_count = 8;
inline constexpr int phase_timer_periods[phase_timer_count] = {500, 250, 200, 150, 350, 300, 400, 2500};
extern int phase_timers[phase_timer_count];
// Free-running clocks for wave motion; b runs 1/16 faster than a.
extern int wave_clock_a;
extern int wave_clock_b;

// [0] countdown to the next twelve-second tick; [1] klaxon accumulator in real ms.
extern int elapse_timer[2];

// Adds ms to a clock that runs for the whole game, wrapping instead of overflowing.
int add_wrapping(int clock, int ms);

// The game time of a frame that took real_ms: scaled by the compression, then clamped to 5..500.
int game_frame_ms(int real_ms, int compression);

// Ends a frame at time now (elapsed_ms): sets frame_ms for the next pass, feeds the real time to
// the klaxon accumulator.
void measure_frame_time(int now);

// Counts the twelve-second countdown down by frame_ms; true when the tick is due (the countdown
// is then wound up again).
bool twelve_second_tick_due();

// Counts frame_state_bits by frame_ms of unpaused time.
void count_frame_state_bits();
void update_hud_blink_phase();
void count_down_hud_alert_timers();

void advance_phase_timers();
void wrap_phase_timers();

// Start of a game: the first frame counts as 100 ms from now.
void reset_frame_time(int now);
