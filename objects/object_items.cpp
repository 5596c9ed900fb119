#include "objects/object_items.h"

#include <cstdint>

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

// Region items are numbered after the object types: an object whose type index lies in the
// region's item numbers stands for that item. Both read as unsigned 16 bits; a type below the
// first item stands for none.
::region_item* dynamic::region_item() const
{
    if (region == nullptr || region->items == nullptr)
        return nullptr;
    const int k = static_cast<uint16_t>(objdef_index) - static_cast<uint16_t>(region->first_item);
    return k >= 0 && k < region->item_count ? &region->items[k] : nullptr;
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
