#include "platform/window/window_placement.h"

#include <algorithm>

namespace platform {

namespace {

// The start of a span of the given length inside [low, high), moved no further than needed.
int start_inside(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

}  // namespace

Rect keep_inside(const Rect& window, const Rect& area)
{
    const int left = start_inside(window.left, window.width(), area.left, area.right);
    const int top = start_inside(window.top, window.height(), area.top, area.bottom);
    return {left, top, left + window.width(), top + window.height()};
}

}  // namespace platform
