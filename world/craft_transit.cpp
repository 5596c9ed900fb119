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
