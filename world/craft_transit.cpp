#include "world/craft_transit.h"

#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): recovery is not built yet; the request is only recorded and nothing docks.
bool dynamic::recover_craft(dynamic* craft)
{
    record_call({"transit_stow_craft", this, craft, 0, nullptr, {}});
    return false;
}

// TODO(stand-in): the standard-orbit selection and its announcements are not built yet; the entry
// is only recorded.
void craft_orbit_entered(dynamic* object)
{
    record_call({"craft_orbit_entered", object, nullptr, 0, nullptr, {}});
}

void transit_stow_craft(dynamic* carrier, dynamic* craft)
{
    carrier->recover_craft(craft);
}
