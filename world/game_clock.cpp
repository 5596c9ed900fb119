/*
 * Steps both clocks, catching up one minute at a time so that the minute queue is run for each new
 * game_minute before the millisecond queue.
 */
#include "world/game_clock.h"

#include <algorithm>

#include "core/frame_clock.h"
#include "world/event_queue.h"

void advance_game_clock()
{
    game_ms = add_wrapping(game_ms, frame_ms);
    minute_ms_left -= frame_ms;
    settle_factor = std::min(settle_factor + 0.01f, 1.0f);
    while (minute_ms_left < 0) {
        ++game_minute;
        minute_ms_left += ms_per_game_minute;
        events_fire_due(&minute_events, game_minute);
    }
    events_fire_due(&ms_events, game_ms);
    // With 1400 ms left, 1400 % 750 is 650, so blink_on is 1.
    blink_on = minute_ms_left % 750 > 600 ? 1 : 0;
    phase_bit = 1 << ((minute_ms_left / 100) & 15);
}
