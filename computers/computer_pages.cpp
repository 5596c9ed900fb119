#include "computers/computer_pages.h"

#include "ship/screens.h"

// TODO(stand-in): the ship-computer pages are not built yet; each leads back to flight.
int navitron_screen()
{
    return screen_flight;
}

// TODO(stand-in): see navitron_screen.
int tradcom_screen()
{
    return screen_flight;
}

// TODO(stand-in): see navitron_screen.
int logistix_screen()
{
    return screen_flight;
}

// TODO(stand-in): see navitron_screen.
int tactical_screen()
{
    return screen_flight;
}

// TODO(stand-in): the crew reset at game start is not built yet; the crew stays as it is.
void reset_crew_on_game_start()
{
}
