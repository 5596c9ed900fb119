// The LOGISTIX cargo and loadout pages.
#include "computers/logistix.h"

#include "computers/page_frame.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"

// TODO(stand-in): the cargo page shows its art only; the item list, the bays and the cargo pod
// are not built yet.
int logistix_cargo_page(int flag)
{
    if (flag != 0)
        return 0;
    set_screen_background("lx-car.bmp");
    logistix_blank_menu_buttons();
    return ui_wait_command();
}

// TODO(stand-in): the loadout page shows its art only; the weapon list and the mounts are not
// built yet.
int logistix_loadout_page()
{
    ui_hotspots_reset(2, 1);
    set_screen_background("lx-on.bmp");
    logistix_blank_menu_buttons();
    const int command = ui_wait_command();
    ui_hotspots_reset(2, 1);
    return command;
}
