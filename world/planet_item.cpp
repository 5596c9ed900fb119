#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"

// TODO(stand-in): the search of the loaded regions for a planet item is not built yet; only the
// slot's cached item and the region's entry item are found.
region_item* dynamic::planet_item()
{
    const craft_control* const control = craft_control_of(this);
    if (control != nullptr && control->planet_item != nullptr)
        return control->planet_item;
    return region != nullptr ? region->entry_item : nullptr;
}

void dynamic::set_planet_item(::region_item* item)
{
    craft_control* const control = craft_control_of(this);
    if (control == nullptr)
        return;
    if (item == nullptr && debug_log != nullptr)
        std::fprintf(debug_log, "NULL STATIC DATA STORED IN PLANET POINTER\n");
    control->planet_item = item;
}
