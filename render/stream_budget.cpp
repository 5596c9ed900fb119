#include "render/stream_budget.h"

StreamBudget::StreamBudget(StreamClock::duration budget, StreamClock::time_point (*now)())
    : budget_(budget), now_(now), start_(now())
{
}

bool StreamBudget::allows()
{
    if (first_) {
        first_ = false;
        return true;
    }
    return now_() - start_ < budget_;
}
