/*
 * Gives the computer pages the number of entries in a selection kind and the capacity of each bay
 * of the selected craft. Both answers come from the class of the player's ship, and without a
 * record or class everything but the fixed deck count is 0. bay_capacity also reads the shared
 * selection in selected_craft_kind and selected_craft_index, so that must be set before the call.
 */
#include "computers/craft_bays.h"

#include <strings.h>

#include <vector>

#include "computers/page_frame.h"
#include "core/asset_manager.h"
#include "ship/gamer.h"

namespace {

constexpr int deck_count = 4;
constexpr int team_bay_capacity = 1000;
constexpr int vehicle_weapon_bay_capacity = 10;

// Only these types carry craft classes of their own; the others lend their own cargo to them.
bool typed_class(const AssetClass& asset)
{
    return strcasecmp(asset.type_text, "cruiser") == 0 || strcasecmp(asset.type_text, "carrier") == 0 ||
           strcasecmp(asset.type_text, "transport") == 0;
}

const AssetClass* ship_class()
{
    return gamer != nullptr ? gamer->getAssetClass() : nullptr;
}

// Bay `number` of `count` bays sharing `capacity`; 0 past the last bay.
int shared_bay(int number, int count, int capacity)
{
    // The range test also keeps a count of 0 away from the division, which drops any remainder:
    // 500 over 3 bays gives 166 each.
    return number >= 0 && number < count ? capacity / count : 0;
}

// The cargo capacity of entry `index` of the class list, or the ship's own for an untyped ship.
int craft_cargo(const AssetClass& asset, const std::vector<const AssetClass*>& list, int index)
{
    if (!typed_class(asset))
        return asset.cargo_capacity;
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] == nullptr)
        return 0;
    return list[static_cast<size_t>(index)]->cargo_capacity;
}

bool shuttle_carries_team(int index)
{
    // gamer is not tested here because bay_capacity calls this only after ship_class has returned
    // a class, which needs a record.
    return index >= 0 && index < craft_records_per_kind && gamer->shuttles[index].team != carried_none;
}

}  // namespace

int bay_count(int kind)
{
    const AssetClass* const asset = ship_class();
    switch (kind) {
    case 0: return deck_count;
    case 1: return asset != nullptr ? asset->fighterClassCount() : 0;
    case 2: return asset != nullptr ? asset->shuttleClassCount() : 0;
    case 3: return asset != nullptr ? asset->vehicleClassCount() : 0;
    default: return 0;
    }
}

int bay_capacity(int bay)
{
    const AssetClass* const asset = ship_class();
    if (asset == nullptr)
        return 0;
    switch (selected_craft_kind) {
    case 0:
        if (bay < 2)
            return shared_bay(bay, asset->cargo_bay_count, asset->cargo_capacity);
        // Bay 3 is the second weapon bay, so it is 0 unless weapon_bay_count is at least 2.
        return bay < 4 ? shared_bay(bay - 2, asset->weapon_bay_count, asset->weapon_capacity) : 0;
    case 2:
        if (bay == 0)
            return craft_cargo(*asset, asset->shuttle_classes, selected_craft_index);
        return bay == 1 && shuttle_carries_team(selected_craft_index) ? team_bay_capacity : 0;
    case 3:
        if (bay == 0)
            return craft_cargo(*asset, asset->vehicle_classes, selected_craft_index);
        return bay == 1 ? vehicle_weapon_bay_capacity : 0;
    default: return 0;
    }
}
