#include "core/region_table.h"
#include "objects/dynamic.h"

// TODO(stand-in): the object info of the HUD is not built yet; the item is looked up among the
// items of the object's region by its object.
::region_item* dynamic::region_item() const
{
    if (region == nullptr || region->items == nullptr)
        return nullptr;
    for (int k = 0; k < region->item_count; ++k) {
        ::region_item& item = region->items[k];
        if (item.object == this || item.rep_object == this)
            return &item;
    }
    return nullptr;
}

bool dynamic::is_planet_item() const
{
    const ::region_item* const item = region_item();
    return item != nullptr && item->type >= REGION_ITEM_PLANET && item->type <= REGION_ITEM_BODY3;
}
