#include "terrain/pte_interface.h"

int pte_visibility = 20;
// TODO(stand-in): no planet is loaded yet; the engine leaves this null.
pte_planet_record* pte_planet = nullptr;

// TODO(stand-in): no terrain engine or planet sphere yet; start-up and shutdown have nothing to do.
void pte_init()
{
}

void pte_shutdown()
{
}

void planet_init()
{
}

void planet_free()
{
}

// TODO(stand-in): the local time needs the loaded planet's map and clock; no planet loads yet.
bool pte_local_time(const region* where, double x, double y, int& minutes)
{
    (void)where;
    (void)x;
    (void)y;
    (void)minutes;
    return false;
}
