// A panel sliding out while the next slides in, over the page background.
#pragma once

#include "frontend/ui_toolkit.h"

// Direction >= 0: the old panel leaves to the left and the new comes in from the right; below 0
// the other way. Takes half a millisecond per pixel of panel width and leaves the new panel drawn.
void ui_slide_transition(const ui_bitmap& old_panel, const ui_bitmap& new_panel, int y, int x, int direction);
