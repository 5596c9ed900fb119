#include "render/stream_budget.h"

#include <algorithm>

StreamBudget::StreamBudget(StreamClock::duration budget, StreamClock::duration expected,
                           StreamClock::time_point (*now)())
    : budget_(budget), expected_(expected), now_(now), start_(now()), last_(start_)
{
}

bool StreamBudget::allows()
{
    const StreamClock::time_point now = now_();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
    if (first_) {
        first_ = false;
        return true;
    }
    // Compared as what is left, so that an unlimited budget does not overflow.
    const StreamClock::duration spent = now - start_;
    return spent < budget_ && std::max(longest_, expected_) <= budget_ - spent;
}
