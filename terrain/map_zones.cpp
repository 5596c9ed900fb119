#include "terrain/map_zones.h"

#include <cstdio>

#include "core/diagnostics.h"

map_zone_script_fn map_zone_script = nullptr;

const map_zone* pte_find_mzone(const char* planet, const char* zone, double& half_size)
{
    half_size = 0.0;
    const map_zone* const found = map_zone_script != nullptr ? map_zone_script(planet, zone, half_size) : nullptr;
    if (found == nullptr && debug_log != nullptr)
        std::fprintf(debug_log, "Cannot locate MZONE: %s on planet %s\n", zone, planet);
    return found;
}
