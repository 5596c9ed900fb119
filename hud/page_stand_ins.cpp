#include "hud/mfd_pages.h"

// TODO(stand-in): the scanning page is not built yet; it draws nothing.
void scanning_page_draw(int, int, int, int, bool) {}
