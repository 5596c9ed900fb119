/*
 * Finds the planet item an object belongs to, and stores it for objects that have a craft control.
 * A stored item wins; without one, the answer is worked out from the object's region on each call
 * and not kept.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_items.h"
#include "world/region_load.h"

namespace {

// The first planet-like item of the holder whose surface (its first link) is the region.
region_item* planet_item_leading_to(const region& holder, const region* where)
{
    for (int i = 0; i < holder.item_count; ++i) {
        region_item& item = holder.items[i];
        if (is_planet_type(item.type) && item.link_count > 0 && item.links != nullptr && item.links[0] == where)
            return &item;
    }
    return nullptr;
}

}  // namespace

region_item* dynamic::planet_item()
{
    const craft_control* const control = craft_control_of(this);
    if (control != nullptr && control->planet_item != nullptr)
        return control->planet_item;
    if (region == nullptr)
        return nullptr;
    if (region->entry_item != nullptr)
        return region->entry_item;
    // The parent is tried before the wider search, which covers loaded regions only and takes the
    // first match.
    if (region->parent != nullptr) {
        if (::region_item* const found = planet_item_leading_to(*region->parent, region))
            return found;
    }
    for (const ::region* held = loaded_regions; held != nullptr; held = held->next) {
        if (::region_item* const found = planet_item_leading_to(*held, region))
            return found;
    }
    return nullptr;
}

void dynamic::set_planet_item(::region_item* item)
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr)
        return;
    // Null is logged but still stored, which sends planet_item back to searching by region.
    if (item == nullptr && debug_log != nullptr)
        std::fprintf(debug_log, "NULL STATIC DATA STORED IN PLANET POINTER\n");
    control->planet_item = item;
}
