#include "ai/cargo_manifest.h"

#include <algorithm>
#include <new>

#include "core/diagnostics.h"
#include "objects/dynamic.h"
#include "ship/team_record.h"

std::array<int16_t, item_def_count> cargo_manifest{};

namespace {

// An empty cargo slot of a ground unit's record.
constexpr int16_t manifest_no_item = 9999;

bool manifest_item_valid(int item)
{
    return item >= 0 && item < item_def_count;
}

// Adds to a manifest count, never past the largest count.
void manifest_add(int item, int count)
{
    const int sum = cargo_manifest[item] + count;
    cargo_manifest[item] = static_cast<int16_t>(std::min<int>(sum, INT16_MAX));
}

// A ground unit's slots; empty slots and ids outside the items hold nothing.
void manifest_gather_record(const TEAM_CLASS& record)
{
    for (int s = 0; s < team_slot_count; ++s) {
        const int16_t item = record.unit_kinds[s];
        if (item != manifest_no_item && manifest_item_valid(item) && record.unit_counts[s] > 0)
            manifest_add(item, record.unit_counts[s]);
    }
}

// A compact list read from a save may carry ids outside the items or negative counts: those are
// not cargo.
void manifest_gather_compact(const dynamic& object)
{
    for (int i = 0; object.cargo != nullptr && i < object.n_cargo; ++i) {
        const cargo_entry& entry = object.cargo[i];
        if (manifest_item_valid(entry.item) && entry.count > 0)
            manifest_add(entry.item, entry.count);
    }
}

constexpr int manifest_first_shuttle_slot = 17;
constexpr int manifest_last_vehicle_slot = 48;

// The cargo lives in the player record: a crew member's inventory, the command craft's stores, a
// shuttle's or ground vehicle's hold.
bool manifest_in_player_record(const dynamic& object)
{
    return object.crew_index >= 0 || object.is_command_craft() ||
        (object.slot >= manifest_first_shuttle_slot && object.slot <= manifest_last_vehicle_slot);
}

// A civilian's full table takes the manifest as it is.
void manifest_store_full(dynamic& object)
{
    if (object.cargo_full == nullptr)
        object.cargo_expand();
    std::copy(cargo_manifest.begin(), cargo_manifest.end(), object.cargo_full);
}

// Replaces the compact list with the first kinds of the manifest that it can hold.
void manifest_store_compact(dynamic& object)
{
    const int entries = std::min(cargo_manifest_kinds(), cargo_compact_most_kinds);
    delete[] object.cargo;
    object.cargo = nullptr;
    object.n_cargo = 0;
    if (entries == 0)
        return;
    object.cargo = new (std::nothrow) cargo_entry[static_cast<size_t>(entries)];
    if (object.cargo == nullptr)
        alloc_failed("Dyn_ai", __LINE__);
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

void cargo_manifest_clear_range(int first, int last)
{
    last = std::min(last, item_def_count - 1);
    if (first < 0 || last < first)
        return;
    std::fill(cargo_manifest.begin() + first, cargo_manifest.begin() + last + 1, 0);
}

int cargo_manifest_kinds()
{
    return static_cast<int>(std::count_if(cargo_manifest.begin(), cargo_manifest.end(), [](int16_t n) { return n != 0; }));
}

void cargo_manifest_drop_first_kinds(int n)
{
    for (int item = 0; item < item_def_count && n > 0; ++item) {
        if (cargo_manifest[item] != 0) {
            cargo_manifest[item] = 0;
            --n;
        }
    }
}

void dynamic::cargo_gather()
{
    if (const TEAM_CLASS* const record = atv_record()) {
        manifest_gather_record(*record);
        return;
    }
    if (!manifest_in_player_record(*this) && !is_civilian_person()) {
        manifest_gather_compact(*this);
        return;
    }
    for (int item = 0; item < item_def_count; ++item)
        manifest_add(item, cargo_count(item));
}

void dynamic::cargo_store()
{
    if (manifest_in_player_record(*this)) {
        for (int item = 0; item < item_def_count; ++item)
            cargo_add(item, static_cast<int16_t>(cargo_manifest[item] - cargo_count(item)));
    } else if (is_civilian_person()) {
        manifest_store_full(*this);
    } else {
        manifest_store_compact(*this);
    }
}
