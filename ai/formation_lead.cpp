#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): formations are not built yet; the hand-over of the lead is only recorded.
void dynamic::pass_leadership()
{
    record_call({"pass_leadership", this, nullptr, 0, nullptr, {}});
}
