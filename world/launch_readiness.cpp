#include "world/launch_readiness.h"

#include <vector>

#include "core/asset_manager.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

namespace {

const char* readiness_label(const std::vector<const AssetClass*> AssetClass::*entries, int n)
{
    const AssetClass* const asset = player_asset_class();
    if (asset == nullptr || n < 0 || n >= static_cast<int>((asset->*entries).size()))
        return nullptr;
    const AssetClass* const craft = (asset->*entries)[static_cast<size_t>(n)];
    return craft != nullptr ? craft->className() : nullptr;
}

bool readiness_index_valid(int n)
{
    return gamer != nullptr && n >= 0 && n < craft_records_per_kind;
}

}  // namespace

// TODO(stand-in): the readiness table the HUD rebuilds (crew aboard and systems up) is not built;
// a craft counts as ready while its record says so.
bool fighter_ready(int n)
{
    return readiness_index_valid(n) && gamer->fighters[n].state == CRAFT_READY;
}

// TODO(stand-in): as fighter_ready.
bool shuttle_ready(int n)
{
    return readiness_index_valid(n) && gamer->shuttles[n].state == CRAFT_READY;
}

// TODO(stand-in): as fighter_ready.
bool atv_ready(int n)
{
    return readiness_index_valid(n) && gamer->vehicles[n].state == CRAFT_READY;
}

bool craft_ready_by_slot(int slot)
{
    const int n = (slot - 1) % craft_records_per_kind;
    switch (slot < 1 ? -1 : (slot - 1) / craft_records_per_kind) {
    case 0: return fighter_ready(n);
    case 1: return shuttle_ready(n);
    case 2: return atv_ready(n);
    default: return false;
    }
}

const char* fighter_class_label(int n)
{
    return readiness_label(&AssetClass::fighter_classes, n);
}

const char* shuttle_class_label(int n)
{
    return readiness_label(&AssetClass::shuttle_classes, n);
}

const char* atv_class_label(int n)
{
    return readiness_label(&AssetClass::vehicle_classes, n);
}
