#include "computers/computer_pages.h"

#include "ship/screens.h"

// TODO(stand-in): the tactical computer is not built yet; its page leads back to flight.
int tactical_screen()
{
    return screen_flight;
}
