/*
 * Moves goods between the player's cargo, hidden pod and weapon mounts, and works out which rows
 * the item list has. The state defined first is shared with the pages: loadout_mode decides
 * whether a list index is an item id or a place in loadout_items, and loadout_item turns either
 * into an item. In loadout mode build_loadout_items has to run before the range or an item is
 * asked for, since both read the vector it fills.
 */
#include "computers/logistix_cargo_rules.h"

#include <strings.h>

#include <algorithm>

#include "computers/logistix_storage.h"
#include "computers/item_categories.h"
#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/loadouts.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

unsigned char loadout_mode = 0;
std::vector<int> loadout_items;
// A list index, not always an item id; -1 means no row is chosen.
int selected_item = -1;
int selected_amount = 0;

namespace {


// The ten mounts of the fighter or vehicle the player is in; null in any other craft.
int16_t* player_mounts()
{
    if (gamer == nullptr || gamer->craftIndex < 0 || gamer->craftIndex >= craft_records_per_kind)
        return nullptr;
    switch (gamer->craftType) {
    case 1: return gamer->fighters[gamer->craftIndex].loadout;
    case 3: return gamer->vehicles[gamer->craftIndex].loadout;
    default: return nullptr;
    }
}

bool is_item(int id)
{
    return id >= 0 && id < item_def_count;
}

bool loads_standard_weapons(const AssetClass& asset)
{
    return strcasecmp(asset.type_text, "fighter") == 0 || strcasecmp(asset.type_text, "close air") == 0;
}

}  // namespace

int cargo_pod_move(int item, int v)
{
    if (v >= 1 && gamer->itemCount(item) == 0)
        v = 0;
    // Asks about the cargo's side of the move, hence the minus: taking 3 out of the pod (v = -3)
    // tests 3 more in the cargo. Any overflow refuses the whole move.
    if (gamer->itemOverflow(item, -v) != 0)
        return 0;
    const int moved = gamer->hiddenHoldAdd(item, v);
    selected_amount += moved;
    // The cargo changes by what the pod really took, so no unit is lost or doubled: asked for 10
    // with 4 accepted, the cargo gives up 4.
    gamer->addItems(item, -moved);
    return moved;
}

void jettison_cargo_pod()
{
    // The goods wait here until the pod is dropped as the player leaves the ship computer.
    static int16_t jettisoned_goods[item_def_count] = {};
    // Static, because the record keeps the pointer after this call. A buffer already set is kept,
    // with the goods waiting in it.
    if (gamer->jettisonBuffer == nullptr)
        gamer->jettisonBuffer = jettisoned_goods;
    gamer->jettisonHiddenHold();
}

void return_cargo_pod()
{
    gamer->hiddenHoldToStores();
}

int cargo_pod_free()
{
    return cargo_pod_capacity - gamer->hiddenHoldWeight();
}

bool loadout_change(int item, int delta)
{
    int16_t* const mounts = player_mounts();
    if (mounts == nullptr || (delta != 1 && delta != -1))
        return false;
    // Filling looks for the first empty mount, emptying for the first holding the item; just that
    // one is overwritten.
    const int16_t wanted = static_cast<int16_t>(delta > 0 ? loadout_no_item : item);
    int16_t* const mount = std::find(mounts, mounts + craft_loadout_size, wanted);
    if (mount == mounts + craft_loadout_size)
        return false;
    *mount = static_cast<int16_t>(delta > 0 ? item : loadout_no_item);
    return true;
}

void build_loadout_items()
{
    loadout_items.clear();
    const AssetClass* const asset = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    if (asset == nullptr)
        return;
    if (asset->hasLoadout()) {
        for (int i = 0; i < asset_loadout_size; ++i)
            loadout_items.push_back(asset->loadoutItem(i));
    } else if (loads_standard_weapons(*asset)) {
        for (const Loadout& loadout : loadouts)
            loadout_items.insert(loadout_items.end(), std::begin(loadout.values), std::end(loadout.values));
    }
    // An empty mount's 9999 names no item.
    std::erase_if(loadout_items, [](int id) { return !is_item(id); });
    // unique drops only neighbouring repeats, so the sort must come first: 260, 258, 260 becomes
    // 258, 260.
    std::sort(loadout_items.begin(), loadout_items.end());
    loadout_items.erase(std::unique(loadout_items.begin(), loadout_items.end()), loadout_items.end());
}

int loadout_item(int index)
{
    if (loadout_mode == 0)
        return index;
    return index >= 0 && index < static_cast<int>(loadout_items.size()) ? loadout_items[static_cast<size_t>(index)]
                                                                         : no_item;
}

ItemListRange item_list_range()
{
    // An empty list gives 0 to -1, so loops up to the end draw no row.
    if (loadout_mode != 0)
        return {0, static_cast<int>(loadout_items.size()) - 1};
    const int category = std::clamp<int>(item_category, 0, item_category_count - 1);
    return {ITEM_CATEGORY_START[category], ITEM_CATEGORY_START[category + 1] - 1};
}

int item_list_scrolled(int first, int delta, const ItemListRange& range)
{
    const int next = first + delta;
    return next < range.start || next > range.end ? first : next;
}

int item_list_clamped(int first, const ItemListRange& range)
{
    return first < range.start || first > range.end ? range.start : first;
}

bool item_row_listed(int index)
{
    if (loadout_mode != 0 || item_category != devices_category)
        return true;
    return storage_count(index) > 0;
}
