// The line that names the view when the HUD is not shown, and the heading it reports.
#pragma once

#include <cstddef>

struct frame3d;

// The label of the current view_mode: the look direction and the player's object, or the external
// camera's kind with the viewed object and its goal; empty for the forward views, view 20 and the
// tactical map.
void view_label(char* out, size_t size);
// Heading of the frame's forward axis in whole degrees 0-359; 0 when it points straight up or down.
int view_heading(const frame3d& orient);
