#include <new>

#include "core/diagnostics.h"
#include "core/item_defs.h"
#include "objects/dynamic.h"

// TODO(stand-in): the trading of civilians is not built yet; the full table is only made from
// the compact list, which is all its readers need.
void dynamic::cargo_expand()
{
    if (cargo_full == nullptr) {
        cargo_full = new (std::nothrow) int16_t[item_def_count]();
        if (cargo_full == nullptr)
            alloc_failed(".\\dyn_gen", __LINE__);
    }
    for (int i = 0; cargo != nullptr && i < n_cargo; ++i) {
        if (cargo[i].item >= 0 && cargo[i].item < item_def_count)
            cargo_full[cargo[i].item] = cargo[i].count;
    }
}
