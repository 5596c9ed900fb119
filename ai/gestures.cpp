#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): on-foot gestures and actions are not built yet; the gesture is only recorded.
void dynamic::fp_gesture(int gesture, int flag)
{
    (void)flag;
    record_call({"fp_gesture", this, nullptr, gesture, nullptr, {}});
}
