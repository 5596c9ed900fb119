#include "hud/target_picks.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the radar picks and the weapon cycling are not built yet; each call is only
// recorded, no contact is found and the selection stays.
dynamic* radar_get_ahead_target()
{
    record_call({"radar_get_ahead_target", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

dynamic* radar_get_nearest_target(int filter)
{
    record_call({"radar_get_nearest_target", nullptr, nullptr, filter, nullptr, {}});
    return nullptr;
}

void hud_cycle_weapon(int direction)
{
    record_call({"hud_cycle_weapon", nullptr, nullptr, direction, nullptr, {}});
}
