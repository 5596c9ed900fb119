#include "terrain/pte_interface.h"

#include "core/fixed_math.h"
#include "core/region_table.h"
#include "render/gfx.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"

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

bool pte_local_time(const region* where, double x, double y, int& minutes)
{
    if (where == nullptr || where->entry_item == nullptr || pte_planet == nullptr || !terrain.planet_ready)
        return false;
    // A planet item without a day has no time of day to give.
    const int day = where->entry_item->day_length;
    if (day <= 0)
        return false;
    const double half = static_cast<float>(terrain.map_blocks * 800 * 256 * 0.5);
    if (y > half || y < -half || x > half || x < -half)
        return false;
    const int offset = static_cast<int>(y * 1440.0 / (2.0 * half));
    const int clock_minutes = muldiv(terrain.clock, 1440, day);
    minutes = (offset + clock_minutes + 1440) % 1440;
    return true;
}
