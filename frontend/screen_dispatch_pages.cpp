#include "frontend/screen_dispatch_pages.h"

#include "frontend/screens.h"

// TODO(stand-in): the scenario page is not built yet; it leads back to flight.
int miscon_screen()
{
    return screen_flight;
}

// TODO(stand-in): the roster page is not built yet; it leads back to flight.
int roster_screen()
{
    return screen_flight;
}

// TODO(stand-in): the profile manager is not built yet; it leads back to flight.
int profile_manager_screen(int mode)
{
    (void)mode;
    return screen_flight;
}

// TODO(stand-in): the profile save page is not built yet; nothing is saved.
void profile_save_screen()
{
}
