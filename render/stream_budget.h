// How much device-object work a frame may do for streamed textures: a time budget, not a count,
// since one texture may cost a fraction of a millisecond or more than a whole frame.
#pragma once

#include <chrono>

using StreamClock = std::chrono::steady_clock;

// A small part of a frame, so that finished loads do not make one frame stand out.
inline constexpr StreamClock::duration stream_budget_per_frame = std::chrono::milliseconds(2);
// Everything waiting is made in one call.
inline constexpr StreamClock::duration stream_budget_unlimited = StreamClock::duration::max();

// Lets streamed textures through until its time is spent. The first always goes, so streaming
// progresses even when a single texture costs more than the whole budget.
class StreamBudget {
public:
    // The budget starts now; `now` reads the clock.
    explicit StreamBudget(StreamClock::duration budget, StreamClock::time_point (*now)() = StreamClock::now);

    // True when another texture may be made.
    bool allows();

private:
    const StreamClock::duration budget_;
    StreamClock::time_point (*const now_)();
    const StreamClock::time_point start_;
    bool first_ = true;
};
