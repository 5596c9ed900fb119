// A civilian's cargo in its two forms: the full table of counts and the compact list.
#include <algorithm>
#include <new>

#include "ai/cargo_manifest.h"
#include "core/diagnostics.h"
#include "objects/dynamic.h"

// Rebuilds the full table from the compact list, which is left in place; counts the table held
// before are lost.
void dynamic::cargo_expand()
{
    if (cargo_full == nullptr) {
        cargo_full = new (std::nothrow) int16_t[item_def_count]();
        if (cargo_full == nullptr)
            alloc_failed("Dyn_ai", __LINE__);
    }
    // Needed for a table kept from an earlier call, whose old counts would otherwise remain for
    // items no longer listed.
    std::fill(cargo_full, cargo_full + item_def_count, 0);
    for (int i = 0; cargo != nullptr && i < n_cargo; ++i) {
        // An item listed twice keeps the count of its later entry; the two are not added.
        if (cargo[i].item >= 0 && cargo[i].item < item_def_count)
            cargo_full[cargo[i].item] = cargo[i].count;
    }
}

void cargo_compact(dynamic& object)
{
    // The old list goes first, so an object without a full table ends up with an empty list.
    delete[] object.cargo;
    object.cargo = nullptr;
    object.n_cargo = 0;
    if (object.cargo_full == nullptr)
        return;
    const int kinds = static_cast<int>(std::count_if(object.cargo_full, object.cargo_full + item_def_count,
                                                     [](int16_t n) { return n != 0; }));
    // Sized to the kinds present, at most 255; beyond that the lowest item numbers are kept.
    const int entries = std::min(kinds, cargo_compact_most_kinds);
    if (entries == 0)
        return;
    object.cargo = new (std::nothrow) cargo_entry[static_cast<size_t>(entries)];
    if (object.cargo == nullptr)
        alloc_failed("Dyn_ai", __LINE__);
    for (int item = 0; item < item_def_count && object.n_cargo < entries; ++item) {
        if (object.cargo_full[item] != 0)
            object.cargo[object.n_cargo++] = cargo_entry{static_cast<int16_t>(item), object.cargo_full[item]};
    }
}
