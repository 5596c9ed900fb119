// How much device-object work a frame may do for streamed textures: a time budget, not a count,
// since one texture may cost a fraction of a millisecond or more than a whole frame.
#pragma once

#include <chrono>

using StreamClock = std::chrono::steady_clock;

// What streaming may add to a frame's main-thread work: a small part of a frame, so that
// finished loads do not make one frame stand out.
inline constexpr StreamClock::duration stream_budget_per_frame = std::chrono::milliseconds(2);
// The part of it kept for what streaming costs the frame's own work besides its steps: while the
// loader threads decode, the frame's drawing shares caches and memory with them (measured at
// 0.1-0.3 ms a frame).
inline constexpr StreamClock::duration stream_decode_reserve = std::chrono::microseconds(500);
// The time a frame's streaming steps may take.
inline constexpr StreamClock::duration stream_steps_per_frame = stream_budget_per_frame - stream_decode_reserve;
// Everything waiting is made in one call.
inline constexpr StreamClock::duration stream_budget_unlimited = StreamClock::duration::max();

// Lets steps of streaming work through while the longest step expected still fits in what is
// left of the budget, so that the last step does not run past it. The first always goes, so
// streaming progresses even when a single step costs more than the whole budget.
class StreamBudget {
public:
    // The budget starts now; `expected` is the longest step the last budget measured (a frame's
    // first steps may all be short ones), `now` reads the clock.
    explicit StreamBudget(StreamClock::duration budget, StreamClock::duration expected = StreamClock::duration::zero(),
                          StreamClock::time_point (*now)() = StreamClock::now);

    // True when another step may be taken; the time since the last call is the last step's.
    bool allows();

    // The longest step taken under this budget, for the next budget to expect.
    StreamClock::duration longestStep() const { return longest_; }

private:
    const StreamClock::duration budget_;
    const StreamClock::duration expected_;
    StreamClock::time_point (*const now_)();
    const StreamClock::time_point start_;
    StreamClock::time_point last_;
    StreamClock::duration longest_ = StreamClock::duration::zero();
    bool first_ = true;
};
