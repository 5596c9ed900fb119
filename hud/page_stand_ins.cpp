#include "hud/mfd_pages.h"

// TODO(stand-in): the scanning page is not built yet; it draws nothing.
void scanning_page_draw(int, int, int, int, bool) {}

// TODO(stand-in): the radar page belongs with the radar scopes; until they are built it draws
// nothing.
void radar_page_draw(int, int, int, int, const frame3d&) {}
