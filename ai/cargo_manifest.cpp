#include "ai/cargo_manifest.h"

#include <new>

#include "core/diagnostics.h"
#include "objects/dynamic.h"

std::array<int16_t, item_def_count> cargo_manifest{};

namespace {

// The object keeps its cargo in its own compact list (not in the player record, a crew member or
// a civilian's full table).
bool manifest_uses_compact_list(const dynamic& object)
{
    return !object.in_player_fleet() && object.crew_index < 0 && !object.is_civilian_person();
}

// Replaces the compact list with the non-zero counts of the manifest.
void manifest_store_compact(dynamic& object)
{
    int entries = 0;
    for (const int16_t count : cargo_manifest)
        entries += count != 0 ? 1 : 0;
    entries = entries > UINT8_MAX ? UINT8_MAX : entries;
    delete[] object.cargo;
    object.cargo = nullptr;
    object.n_cargo = 0;
    if (entries == 0)
        return;
    object.cargo = new (std::nothrow) cargo_entry[static_cast<size_t>(entries)];
    if (object.cargo == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    for (int item = 0; item < item_def_count && object.n_cargo < entries; ++item) {
        if (cargo_manifest[item] != 0)
            object.cargo[object.n_cargo++] = cargo_entry{static_cast<int16_t>(item), cargo_manifest[item]};
    }
}

}  // namespace

void cargo_manifest_clear()
{
    cargo_manifest.fill(0);
}

// TODO(stand-in): the AI's cargo manifest is not built yet; this one reads and writes each item
// through the object's cargo services, and rebuilds a compact list from the counts.
void dynamic::cargo_gather()
{
    for (int item = 0; item < item_def_count; ++item) {
        const int sum = cargo_manifest[item] + cargo_count(item);
        cargo_manifest[item] = static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum);
    }
}

void dynamic::cargo_store()
{
    if (manifest_uses_compact_list(*this)) {
        manifest_store_compact(*this);
        return;
    }
    for (int item = 0; item < item_def_count; ++item)
        cargo_add(item, static_cast<int16_t>(cargo_manifest[item] - cargo_count(item)));
}
