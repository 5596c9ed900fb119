// The LOGISTIX craft and systems page.
#include "computers/logistix.h"

#include "computers/page_frame.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"

// TODO(stand-in): the craft page shows its art only; the craft strip, the systems and the repair
// panel are not built yet.
int logistix_craft_page()
{
    ui_hotspots_reset(2, 1);
    set_screen_background("lx-cra.bmp");
    logistix_blank_menu_buttons();
    const int command = ui_wait_command();
    ui_hotspots_reset(2, 1);
    return command;
}
