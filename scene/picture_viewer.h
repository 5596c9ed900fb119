// The paged picture viewer (key pictures, manual, tutorial) and the galaxy map picture.
#pragma once

#include <cstdint>

// 1 while the paged viewer runs.
extern uint8_t picture_viewer_open;

// Shows the pages prefix<n>suffix, n = 1..count, each page_height pixels high, until closed.
void picture_pages_show(const char* prefix, const char* suffix, int count, int page_height);
// The viewer's keys: 72 previous page, 80 next page, 35 or 135 close.
void picture_viewer_key(int code);
// Shows the scrollable galaxy map picture.
void galaxy_map_show();
// Draws the open viewer's page over the frame; nothing while it is closed.
void picture_viewer_draw();
