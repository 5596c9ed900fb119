/*
 * Looks a planet's zone up by name in the loaded definitions, walking the planet record's linked
 * list.
 */
#include "terrain/map_zones.h"

#include <cstdio>
#include <strings.h>

#include "core/diagnostics.h"
#include "terrain/pte_definitions.h"

const pte_mzone* pte_find_mzone(const char* planet, const char* zone, double& half_size)
{
    const pte_planet_record* const record = pte2FindPlanetNamed(planet);
    if (record == nullptr) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Cannot locate MZONE: %s or planet %s\n", zone, planet);
        return nullptr;
    }
    // Set before the zone search, so a known planet fills it even when null is returned; 1 block
    // gives 102400.
    half_size = record->map_blocks * 800.0 * 256.0 * 0.5;
    for (const pte_mzone* found = record->zones; found != nullptr; found = found->next) {
        if (strcasecmp(found->name, zone) == 0)
            return found;
    }
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Cannot locate MZONE: %s on planet %s\n", zone, planet);
    return nullptr;
}
