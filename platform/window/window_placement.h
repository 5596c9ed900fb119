// Where the game window goes when its size changes.
#pragma once

#include "platform/window/window.h"

namespace platform {

// The window's rectangle moved left and up as far as it reaches past the area's right and bottom
// edges, never past the area's left and top edges: a window that grows stays on the desktop, and
// one larger than the area starts at its corner.
Rect keep_inside(const Rect& window, const Rect& area);

}  // namespace platform
