#include "mission/script_start_services.h"

#include <cstdio>
#include <cstring>

#include "core/class_registry.h"
#include "core/region_table.h"
#include "objects/launch_kinds.h"
#include "ship/gamer.h"

script_start script_start_point;

bool script_start_point_set()
{
    return script_start_point.y >= 0.0f && script_start_point.x >= 0.0f;
}

void script_start_point_clear()
{
    script_start_point.y = -1.0f;
    script_start_point.x = -1.0f;
}

namespace {

// The class whose concrete index is the object type of the record's asset model; null when no
// type has that model.
const class_entry* start_asset_model_class()
{
    const int type = launch_type_by_model(gamer->assetModel);
    if (type == 0)
        return nullptr;
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].concrete_index == type)
            return &class_table[i];
    }
    return nullptr;
}

const region* start_first_space_region()
{
    for (int i = 0; i < region_count; ++i) {
        if (i != nulspace_region && regions[i].surface_kind == 0)
            return &regions[i];
    }
    return nullptr;
}

}  // namespace

// TODO(stand-in): scripts are not run yet, so no scenario script chooses the player's craft
// (set_craft) or start region (set_region). Until one does, a record without an asset class flies
// the class of its asset model's type, and one without a start region starts in the first space
// region, as the demo scenarios do.
void script_start_defaults()
{
    if (gamer == nullptr)
        return;
    if (gamer->assetClass[0] == '\0') {
        if (const class_entry* const asset = start_asset_model_class(); asset != nullptr && asset->name != nullptr)
            std::snprintf(gamer->assetClass, sizeof gamer->assetClass, "%s", asset->name);
    }
    if (gamer->startRegion[0] == '\0') {
        if (const region* const start = start_first_space_region(); start != nullptr && start->name != nullptr)
            std::snprintf(gamer->startRegion, sizeof gamer->startRegion, "%s", start->name);
    }
}
