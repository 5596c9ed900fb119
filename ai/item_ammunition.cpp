/*
 * Counts ammunition and moves it between the inventory, which holds whole packs, and carried_,
 * which holds loose rounds; loaded_ is the magazine. syncAmmo picks the kinds and direction,
 * syncKind does the exchange for one kind, and takePacks draws packs from the inventory. Thrown
 * kinds have no magazine and live in carried_, and some modes of other kinds borrow their rounds
 * from a thrown kind.
 */
#include "ai/item_manager.h"

#include <algorithm>

#include "core/fp_gear.h"
#include "core/item_defs.h"

namespace {

bool ammunition_cell(int kind, int mode)
{
    return kind >= 0 && kind < dvItemMgr::kind_count && mode >= 0 && mode < dvItemMgr::mode_count;
}

const WeaponMode* ammunition_mode(int kind, int mode)
{
    // Being inside the arrays is not enough: a kind may define fewer modes than mode_count, and
    // those extra cells have no definition.
    const WeaponDef* const def = item_mgr_weapon(kind);
    if (def == nullptr || mode < 0 || mode >= def->mode_count || mode >= weapon_mode_max)
        return nullptr;
    return &def->modes[mode];
}

}  // namespace

int16_t* dvItemMgr::ammoCount(int kind, int mode) const
{
    const WeaponMode* const def = ammunition_mode(kind, mode);
    if (def == nullptr || inventory_ == nullptr || def->ammo_item < 0 || def->ammo_item >= item_def_count)
        return nullptr;
    // Points into the inventory itself, so callers change the stock through it. Null means the
    // mode has no pack item to count.
    return &inventory_[def->ammo_item];
}

int dvItemMgr::loadedShots(int kind, int mode) const
{
    if (!ammunition_cell(kind, mode))
        return 0;
    return item_kind_thrown(kind) ? carried_[kind][mode] : loaded_[kind][mode];
}

int dvItemMgr::carriedShots(int kind, int mode) const
{
    return ammunition_cell(kind, mode) ? carried_[kind][mode] : 0;
}

// Returns -1 where there is nothing to count, as with unlimited ammunition. Modes fed by a thrown
// kind and thrown kinds report single pieces; the others report whole packs. With value2 30, 45
// carried rounds and 2 packs in the inventory give 45 / 30 + 2 = 3.
int dvItemMgr::shotsAvailable(int kind, int mode) const
{
    if (!ammunition_cell(kind, mode))
        return -1;
    const int shared = item_shared_thrown_kind(kind, mode);
    if (shared >= 0)
        return carried_[shared][0];
    const WeaponMode* const def = ammunition_mode(kind, mode);
    const int carried = carried_[kind][mode];
    if (carried == ITEM_UNLIMITED || def == nullptr || def->value2 == 0)
        return -1;
    if (item_kind_thrown(kind))
        return carried;
    const int16_t* const spare = ammoCount(kind, mode);
    return carried / def->value2 + (spare != nullptr ? std::max<int>(*spare, 0) : 0);
}

void dvItemMgr::addShots(int kind, int mode, int count)
{
    if (!ammunition_cell(kind, mode) || carried_[kind][mode] == ITEM_UNLIMITED)
        return;
    carried_[kind][mode] = std::max(carried_[kind][mode] + count, 0);
    syncAmmo(false, false);
}

void dvItemMgr::syncAmmo(bool to_packs, bool all_kinds)
{
    if (!all_kinds) {
        // The item in the hands may take one pack more than fits; the pass over all kinds does not
        // allow that.
        if (current_ >= 0 && current_ < kind_count)
            syncKind(current_, to_packs, true);
        return;
    }
    for (int kind = 0; kind < kind_count; ++kind)
        syncKind(kind, to_packs, false);
}

void dvItemMgr::syncKind(int kind, bool to_packs, bool single)
{
    if (item_kind_thrown(kind)) {
        // Thrown items move out of the inventory whatever the direction, so carried_ is where they
        // are counted from then on.
        if (int16_t* const count = ammoCount(kind, 0)) {
            carried_[kind][0] += std::max<int>(*count, 0);
            *count = 0;
        }
        return;
    }
    const WeaponDef* const def = item_mgr_weapon(kind);
    const int modes = def != nullptr ? std::min(def->mode_count, mode_count) : 0;
    for (int mode = 0; mode < modes; ++mode) {
        const int shared = item_shared_thrown_kind(kind, mode);
        if (shared >= 0) {
            // A round borrowed from a thrown kind goes back to it, one per call, instead of
            // becoming a pack.
            if (to_packs && carried_[kind][mode] > 0) {
                --carried_[kind][mode];
                ++carried_[shared][0];
            }
            continue;
        }
        int16_t* const count = ammoCount(kind, mode);
        const int pack = def->modes[mode].value2;
        if (count == nullptr || pack <= 0 || carried_[kind][mode] == ITEM_UNLIMITED)
            continue;
        int& carried = carried_[kind][mode];
        if (to_packs) {
            // Whole packs go back and the rest stays loose: 95 rounds with 30 to a pack make 3
            // packs and leave 5. The inventory count is capped at 32767, the most an int16_t
            // holds.
            const int packs = carried / pack;
            *count = static_cast<int16_t>(std::min(*count + packs, 32767));
            carried -= packs * pack;
        } else {
            takePacks(kind, mode, single);
        }
        // Needed after takePacks too, as its single extra pack can lift the count above max_load.
        carried = std::min(carried, def->modes[mode].max_load);
    }
}

// Only packs the inventory holds are taken, so its count never goes below 0 (the whole packs
// already carried stay where they are).
void dvItemMgr::takePacks(int kind, int mode, bool single)
{
    // syncKind has already checked that the count exists and that value2 is above 0, so the
    // dereference and the division below rely on it.
    int16_t* const count = ammoCount(kind, mode);
    const WeaponMode& def = *ammunition_mode(kind, mode);
    if (*count <= 0)
        return;
    int& carried = carried_[kind][mode];
    const int room = def.max_load - carried;
    int take = *count;
    if (take * def.value2 > room) {
        // With max_load 90, 20 carried and 30 to a pack, room is 70 and 2 packs are taken. With 70
        // carried no whole pack fits, but single still takes one, giving 100, which syncKind cuts
        // to 90.
        take = std::max(room, 0) / def.value2;
        if (take == 0 && room > 0 && single)
            take = 1;
    }
    *count = static_cast<int16_t>(*count - take);
    carried += take * def.value2;
}
