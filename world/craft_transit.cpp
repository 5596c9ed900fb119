#include "world/craft_transit.h"

#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): the player chooses standard orbit by the command menus' orders; until they are
// built nothing selects it, and the entry is only recorded.
void craft_orbit_entered(dynamic* object)
{
    record_call({"craft_orbit_entered", object, nullptr, 0, nullptr, {}});
}
