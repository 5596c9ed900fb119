#include "terrain/pte_interface.h"

#include "render/gfx.h"

int pte_visibility = 20;
uint8_t pte_running = 0;
uint8_t pte_window_dirty = 1;
uint8_t pte_objects_dirty = 1;
int pte_last_window[4] = {-1, -1, -1, -1};

void pte_init()
{
    if (!pte_running && renderer != nullptr) {
        pte2Init();
        pte_running = 1;
        for (int& value : pte_last_window)
            value = -1;
    }
    pte_window_dirty = 1;
    pte_objects_dirty = 1;
}

// TODO(stand-in): the zone-query caches that shutdown also empties are not built yet.
void pte_shutdown()
{
    if (!pte_running)
        return;
    pte2Shutdown();
    pte_running = 0;
}

// TODO(stand-in): no planet sphere yet; start-up and shutdown have nothing to do.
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
