#include "objects/object_items.h"

#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

bool items_type_between(int type, int first, int last)
{
    return type >= first && type <= last;
}

}  // namespace

bool is_planet_type(int type)
{
    return items_type_between(type, REGION_ITEM_PLANET, REGION_ITEM_BODY3);
}

// TODO(stand-in): the item is found by the object it is bound to, as the region's scene binds
// them; finding it by type index (type index - first_item) waits for test regions that number
// their items after the object types.
::region_item* dynamic::region_item() const
{
    if (region == nullptr || region->items == nullptr)
        return nullptr;
    for (int i = 0; i < region->item_count; ++i) {
        ::region_item& item = region->items[i];
        if (item.object == this || item.rep_object == this)
            return &item;
    }
    return nullptr;
}

int dynamic::region_item_type() const
{
    const ::region_item* const item = region_item();
    return item != nullptr ? item->type : -1;
}

bool dynamic::is_planet_item() const
{
    return is_planet_type(region_item_type());
}

bool dynamic::is_natural_item() const
{
    const int type = region_item_type();
    return is_planet_type(type) || type == REGION_ITEM_DEBRIS || type == REGION_ITEM_GAS;
}

bool dynamic::is_gate_item() const
{
    return items_type_between(region_item_type(), REGION_ITEM_JUMPGATE, REGION_ITEM_WORMHOLE);
}
