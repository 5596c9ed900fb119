// "COMMLINK": the ship computer's communication page. Opened without a reason it is the captain's
// log viewer, whose page offers the screen menu to the other pages.
#include <cstdint>

#include "computers/computer_pages.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/screens.h"

int commlink_screen()
{
    // TODO(stand-in): the messages from command (killed, missing, scenario end, rules of engagement,
    // court martial) are not built yet; a page opened with a reason leads back to flight.
    if (!commlink_reason.empty()) {
        commlink_reason.clear();
        return screen_flight;
    }
    ui_hotspots_reset(1, 1);
    load_screen_bitmaps("locbak.bmp", "com-log.bmp");
    const uint8_t menu_lock = ui_lock_screen_menu(0);
    // TODO(stand-in): the log's lines, its page arrows and the log, statistics and clear buttons
    // are not drawn yet; the page waits for a screen from the screen menu or the hot keys.
    const int result = ui_wait_command();
    ui_bitmap_free(&screen_bitmap);
    ui_hotspots_reset(1, 1);
    ui_lock_screen_menu(menu_lock);
    commlink_reason.clear();
    active_screen = return_screen;
    return result;
}
