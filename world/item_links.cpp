/*
 * Follows the links between regions and region items both ways, answering -1 or null where a link
 * is missing.
 */
#include "world/item_links.h"

#include "core/region_table.h"
#include "objects/dynamic.h"

int16_t region_item_index_into(const ::region* surface)
{
    if (surface == nullptr || surface->entry_item == nullptr)
        return -1;
    return surface->entry_item->number;
}

::region* dynamic::item_link_region() const
{
    const ::region_item* const item = region_item();
    if (item == nullptr || item->links == nullptr || item->link_count <= 0)
        return nullptr;
    // Further links are ignored.
    return item->links[0];
}
