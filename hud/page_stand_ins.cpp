#include "hud/mfd_pages.h"

// TODO(stand-in): the scanning page is not built yet; it draws nothing.
void scanning_page_draw(int, int, int, int, bool) {}

// TODO(stand-in): the radar page and the real-time map's filter list belong with the radar and
// the missile status; until they are built they draw nothing.
void radar_page_draw(int, int, int, int, const frame3d&) {}
void rtm_filter_page_draw(int, int) {}
