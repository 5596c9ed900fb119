/*
 * Answers whether a command craft meets the item, fitting, power and health conditions for firing
 * its iod; the first failure returns false.
 */
#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

constexpr int iod_device = 444;
constexpr int iod_consumers[] = {9, 7, 4};  // ion disruptor array, weapon systems, tactical systems
constexpr int16_t iod_least_power = 5;
constexpr int iod_weapons_computer = 13;
constexpr int iod_least_health = 25;

}  // namespace

bool dynamic::iod_ready() const
{
    if (!is_command_craft())
        return false;
    // Cheats lift the item, power and health conditions, but not the craft test above.
    if (cheats_enabled)
        return true;
    const AssetClass* const asset = player_asset_class();
    if (gamer == nullptr || asset == nullptr || gamer->itemCount(iod_device) == 0 ||
        !asset->hasSystem(iod_weapons_computer))
        return false;
    for (const int consumer : iod_consumers) {
        if (gamer->powerFor(consumer) < iod_least_power)
            return false;
    }
    // Strictly greater: health 25 still fails, while power of exactly 5 passes the loop above.
    return ship_system_health(gamer->systems[iod_weapons_computer]) > iod_least_health;
}
