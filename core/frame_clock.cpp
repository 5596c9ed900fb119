/*
 * Turns the real time between two passes into a bounded game time and moves counters, countdowns
 * and accumulators on by it. measure_frame_time stores the result in the global frame_ms, which
 * the functions here that count game time then read, so a whole pass works with one value. Real,
 * unscaled time goes only into elapse_timer[1].
 */
#include "core/frame_clock.h"

#include <algorithm>

int frame_ms = first_frame_ms;
int last_tick_ms = 0;
int8_t time_compression = 0;

int game_ms = 0;
int minute_ms_left = ms_per_game_minute;
int game_minute = 0;
int32_t time_of_day_offset = 0;
int blink_on = 0;
int phase_bit = 1;
float settle_factor = 0.0f;

uint32_t frame_state_bits = 0;
int hud_blink_phase = 0;
int radar_ping_timer_ms = 0;

int hud_alert_timers[hud_alert_timer_count] = {};
int hud_alert_bits = 0;

int phase_timers[phase_timer_count] = {};
int wave_clock_a = 0;
int wave_clock_b = 0;

int elapse_timer[2] = {};

namespace {

constexpr int state_bit_period_ms = 100;
// Beyond this many doublings every frame is clamped anyway; it keeps the shift defined.
constexpr int max_compression_shift = 20;

int state_bits_countdown_ms = state_bit_period_ms;

}  // namespace

int add_wrapping(int clock, int ms)
{
    return static_cast<int>(static_cast<uint32_t>(clock) + static_cast<uint32_t>(ms));
}

// A real time of 16 ms gives 128 at compression 3, 500 at compression 6 (1024 before the clamp),
// and 5 at compression -2 (4 before the clamp).
int game_frame_ms(int real_ms, int compression)
{
    // Widened to 64 bits because up to 20 doublings can exceed the range of int before the clamp.
    int64_t ms = real_ms;
    if (compression > 0)
        ms <<= std::min(compression, max_compression_shift);
    else if (compression < 0)
        ms >>= std::min(-compression, max_compression_shift);
    return static_cast<int>(std::clamp<int64_t>(ms, frame_ms_min, frame_ms_max));
}

void measure_frame_time(int now)
{
    const int real_ms = now - last_tick_ms;
    last_tick_ms = now;
    elapse_timer[1] += real_ms;
    frame_ms = game_frame_ms(real_ms, time_compression);
}

bool twelve_second_tick_due()
{
    elapse_timer[0] -= frame_ms;
    if (elapse_timer[0] >= 0)
        return false;
    // Adding the period keeps the overshoot: a countdown that reached -40 restarts at 11960, so
    // the ticks do not drift.
    elapse_timer[0] += twelve_second_tick_ms;
    return true;
}

void count_frame_state_bits()
{
    state_bits_countdown_ms -= frame_ms;
    // A frame can last 500 ms, so one call may have to count several 100 ms periods.
    while (state_bits_countdown_ms <= 0) {
        state_bits_countdown_ms += state_bit_period_ms;
        ++frame_state_bits;
    }
}

void update_hud_blink_phase()
{
    hud_blink_phase = frame_state_bits % 4 < 2 ? 1 : 0;
}

void count_down_hud_alert_timers()
{
    for (int i = 0; i < hud_alert_timer_count; ++i) {
        // A timer already at zero is skipped, so its bit is cleared only in the pass where the
        // countdown runs out.
        if (hud_alert_timers[i] <= 0)
            continue;
        hud_alert_timers[i] = std::max(hud_alert_timers[i] - frame_ms, 0);
        if (hud_alert_timers[i] == 0)
            hud_alert_bits &= ~(1 << i);
    }
}

void advance_phase_timers()
{
    for (int& timer : phase_timers)
        timer += frame_ms;
    wave_clock_a = add_wrapping(wave_clock_a, frame_ms);
    wave_clock_b = add_wrapping(wave_clock_b, frame_ms + (frame_ms >> 4));
}

void wrap_phase_timers()
{
    for (int i = 0; i < phase_timer_count; ++i) {
        if (phase_timers[i] > phase_timer_periods[i])
            phase_timers[i] -= phase_timer_periods[i];
    }
}

void reset_frame_time(int now)
{
    last_tick_ms = now;
    frame_ms = first_frame_ms;
}
