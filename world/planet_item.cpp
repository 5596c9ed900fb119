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
