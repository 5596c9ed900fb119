#include "world/craft_transit.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the launch and stowing sequences are not built yet; the requests are only
// recorded and no launch starts.
int transit_launch(int slot, int flag)
{
    (void)flag;
    record_call({"transit_launch", nullptr, nullptr, slot, nullptr, {}});
    return 0;
}

void transit_stow_craft(dynamic* carrier, dynamic* craft)
{
    record_call({"transit_stow_craft", carrier, craft, 0, nullptr, {}});
}

// TODO(stand-in): the standard-orbit selection and its announcements are not built yet; the entry
// is only recorded.
void craft_orbit_entered(dynamic* object)
{
    record_call({"craft_orbit_entered", object, nullptr, 0, nullptr, {}});
}
