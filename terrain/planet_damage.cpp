#include "terrain/planet_damage.h"

#include <cstddef>
#include <cstring>

#include "objects/recorded_calls.h"

// TODO(stand-in): the terrain engine keeps no destroyed planets or craters yet; each call is
// recorded (the name in a buffer of its own, overwritten by the next call).
void pte2DestroyPlanet(const char* name)
{
    static char destroyed_name[260];
    std::strncpy(destroyed_name, name != nullptr ? name : "", sizeof destroyed_name - 1);
    record_call({.what = "pte2DestroyPlanet", .reason = destroyed_name});
}

void pte_add_crater(region* where, double x, double y, double z, float radius)
{
    (void)where;
    record_call({.what = "pte_add_crater", .amount = static_cast<int>(radius), .at = {x, y, z}});
}
