#include "hud/mfd_pages.h"

// TODO(stand-in): the pages below are not built yet; each draws nothing.
void scanning_page_draw(int, int, int, int, bool) {}
void waypoint_page_draw(int, int, int, int) {}
void route_page_draw(int, int, int, int) {}
void location_page_draw(int, int, int, int) {}
void probe_page_draw(int, int, int, int) {}

// TODO(stand-in): the radar page and the real-time map's filter list belong with the radar and
// the missile status; until they are built they draw nothing.
void radar_page_draw(int, int, int, int, const frame3d&) {}
void rtm_filter_page_draw(int, int) {}
