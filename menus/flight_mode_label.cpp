#include "menus/flight_mode_label.h"

// TODO(stand-in): the flight modes of the command menus are not built; no mode word is shown.
const char* flight_mode_label(const dynamic&)
{
    return nullptr;
}
