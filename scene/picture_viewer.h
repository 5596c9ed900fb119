// The paged picture viewer (key pictures, manual, tutorial) and the galaxy map picture: modal
// loops over the game that draw one whole frame per pass and read command keys until closed.
#pragma once

#include <cstdint>
#include <string>

struct Bitmap;

// 1 while the paged viewer runs.
extern uint8_t picture_viewer_open;
// The shown page (from 1), the last page and the height of the rectangle a page is drawn into.
extern int picture_page;
extern int picture_page_count;
extern int picture_page_height;
// The current page's picture; null until its first frame loads it.
extern Bitmap* picture_page_bitmap;

// 1 while the galaxy map runs.
extern uint8_t galaxy_map_open;
// The map's scroll position in pixels, kept between openings.
extern int galaxy_scroll_x;
extern int galaxy_scroll_y;
// The galaxy picture, loaded on first use and kept for the rest of the run.
extern Bitmap* galaxy_map_bitmap;

// The next command key, 0 when none; the shell links its key reader here. Without one a viewer
// shows one frame and closes, as nothing could send the key that closes it.
extern int (*picture_viewer_read_key)();

// The file of page n: prefix, n in two digits at least, suffix.
std::string picture_page_file(int page);

// Shows the pages prefix<n>suffix, n = 1..count, each page_height pixels high, until closed.
void picture_pages_show(const char* prefix, const char* suffix, int count, int page_height);
// The viewer's loop: sound and music silenced, one frame and one key per pass.
void picture_viewer_run();
// The viewer's keys: 72 previous page, 80 next page, 35 or 135 close.
void picture_viewer_key(int code);
// Draws one frame of the open viewer; nothing while it is closed.
void picture_viewer_draw();

// Shows the scrollable galaxy map picture until G closes it.
void galaxy_map_show();
void galaxy_map_run();
// The map's keys: 34 closes, the arrows scroll by 8 pixels within the picture.
void galaxy_map_key(int code);
// Draws one frame of the open map.
void galaxy_map_draw();
