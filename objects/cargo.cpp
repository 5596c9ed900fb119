#include <cstdint>

#include "core/item_defs.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

constexpr int cargo_first_shuttle_slot = 17;
constexpr int cargo_first_vehicle_slot = 33;

bool cargo_item_valid(int item)
{
    return item >= 0 && item < item_def_count;
}

// count + delta, kept within 0..32767.
int16_t cargo_sum(int16_t count, int delta)
{
    const int sum = count + delta;
    return static_cast<int16_t>(sum < 0 ? 0 : (sum > INT16_MAX ? INT16_MAX : sum));
}

// The stores in the player record of a shuttle or ground vehicle slot; null for any other object
// or without a record.
int16_t* fleet_stores(const dynamic& object)
{
    if (gamer == nullptr)
        return nullptr;
    if (object.is_shuttle_slot())
        return gamer->shuttles[object.slot - cargo_first_shuttle_slot].cargo;
    if (object.slot >= cargo_first_vehicle_slot && object.slot < cargo_first_vehicle_slot + craft_records_per_kind)
        return gamer->vehicles[object.slot - cargo_first_vehicle_slot].cargo;
    return nullptr;
}

// The own compact-list entry of the item, null when the list has none.
cargo_entry* cargo_entry_of(const dynamic& object, int item)
{
    for (int i = 0; object.cargo != nullptr && i < object.n_cargo; ++i) {
        if (object.cargo[i].item == item)
            return &object.cargo[i];
    }
    return nullptr;
}

}  // namespace

int dynamic::cargo_count(int item) const
{
    if (!cargo_item_valid(item))
        return 0;
    if (crew_index >= 0) {
        const PERSON_CLASS* const member = crew_member(crew_index);
        return member != nullptr ? member->inventory[item] : 0;
    }
    if (is_command_craft())
        return gamer != nullptr ? static_cast<uint16_t>(gamer->itemCount(item)) : 0;
    if (is_fighter_slot())
        return 0;
    if (const int16_t* const stores = fleet_stores(*this))
        return stores[item];
    if (is_civilian_person())
        return cargo_full != nullptr ? cargo_full[item] : 0;
    const cargo_entry* const entry = cargo_entry_of(*this, item);
    return entry != nullptr ? entry->count : 0;
}

void dynamic::cargo_add(int item, int16_t delta)
{
    if (delta == 0 || !cargo_item_valid(item))
        return;
    if (crew_index >= 0) {
        if (PERSON_CLASS* const member = crew_member(crew_index))
            member->inventory[item] = cargo_sum(member->inventory[item], delta);
        return;
    }
    if (is_command_craft()) {
        if (gamer != nullptr)
            gamer->addItems(item, delta);
        return;
    }
    // A fighter holds nothing; shuttles and vehicles keep their stores in the player record.
    if (is_fighter_slot())
        return;
    if (int16_t* const stores = fleet_stores(*this)) {
        stores[item] = cargo_sum(stores[item], delta);
        return;
    }
    if (is_civilian_person()) {
        if (cargo_full != nullptr)
            cargo_full[item] = cargo_sum(cargo_full[item], delta);
        return;
    }
    if (cargo_entry* const entry = cargo_entry_of(*this, item))
        entry->count = cargo_sum(entry->count, delta);
}
