/*
 * Translates a craft slot number into the matching entry of the player record, for reading
 * systems, state and charge or for applying damage. The functions share the same slot borders and
 * subtract the first slot of a kind to get the index in its array. The pointers they return lead
 * into the gamer record itself, so a write through them changes the record. Picking a damaged
 * system is separate and needs just a class and a count.
 */
#include "objects/craft_systems.h"

#include "core/asset_manager.h"
#include "core/random.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

namespace {

// Each kind runs from its first slot up to, but not including, the next border, so the comparisons
// below use < throughout. Slot 20 becomes shuttles[20 - 17], entry 3.
constexpr int craft_systems_first_fighter_slot = 1;
constexpr int craft_systems_first_shuttle_slot = 17;
constexpr int craft_systems_first_vehicle_slot = 33;
constexpr int craft_systems_end_slot = 49;

// A word of the fighter, shuttle or ground-vehicle record of slot 1-48, picked by `word`; null
// for other slots or without a player record.
template <class Word>
int16_t* craft_record_word(int slot, Word word)
{
    // Slot 0 is turned away too, as the command craft's systems lie directly in gamer and not in
    // one of these arrays.
    if (gamer == nullptr || slot < craft_systems_first_fighter_slot || slot >= craft_systems_end_slot)
        return nullptr;
    if (slot < craft_systems_first_shuttle_slot)
        return &word(gamer->fighters[slot - craft_systems_first_fighter_slot]);
    if (slot < craft_systems_first_vehicle_slot)
        return &word(gamer->shuttles[slot - craft_systems_first_shuttle_slot]);
    return &word(gamer->vehicles[slot - craft_systems_first_vehicle_slot]);
}

}  // namespace

ship_system* craft_systems_of(int slot, int& count)
{
    // Zeroed before the tests, so a loop over count does nothing when the result is null.
    count = 0;
    if (gamer == nullptr || slot < 0 || slot >= craft_systems_end_slot)
        return nullptr;
    if (slot == 0) {
        count = gamer_ship_systems;
        return gamer->systems;
    }
    if (slot < craft_systems_first_shuttle_slot) {
        count = fighter_system_count;
        return gamer->fighters[slot - craft_systems_first_fighter_slot].systems;
    }
    if (slot < craft_systems_first_vehicle_slot) {
        count = shuttle_system_count;
        return gamer->shuttles[slot - craft_systems_first_shuttle_slot].systems;
    }
    count = vehicle_system_count;
    return gamer->vehicles[slot - craft_systems_first_vehicle_slot].systems;
}

const int16_t* craft_record_state(int slot)
{
    // The lambda is generic because the three kinds have different record types; each needs an
    // int16_t member named state.
    return craft_record_word(slot, [](auto& record) -> int16_t& { return record.state; });
}

int16_t* craft_record_charge(int slot)
{
    // Unlike the state, the charge is returned writable.
    return craft_record_word(slot, [](auto& record) -> int16_t& { return record.charge; });
}

void craft_system_damage(int slot, int system, int amount)
{
    // Damage to a slot out of range, or without a player record, is dropped without a sign to the
    // caller.
    if (gamer == nullptr || slot < 0 || slot >= craft_systems_end_slot)
        return;
    if (slot == 0)
        gamer->damageSystem(system, amount);
    else if (slot < craft_systems_first_shuttle_slot)
        gamer->damageFighterSystem(slot - craft_systems_first_fighter_slot, system, amount);
    else if (slot < craft_systems_first_vehicle_slot)
        gamer->damageShuttleSystem(slot - craft_systems_first_shuttle_slot, system, amount);
    else
        gamer->damageVehicleSystem(slot - craft_systems_first_vehicle_slot, system, amount);
}

int craft_pick_damaged_system(const AssetClass* craft_class, int count)
{
    // A null class counts as having every system.
    const auto fitted = [craft_class](int k) { return craft_class == nullptr || craft_class->hasSystem(k); };
    // Drawing until a system fits would never end for a class that has none.
    bool any = false;
    for (int k = 0; k < count && !any; ++k)
        any = fitted(k);
    // This also covers a count of 0, which would otherwise make the remainder below divide by
    // zero.
    if (!any)
        return -1;
    for (;;) {
        // Drawing again after a miss, instead of moving on to the next fitted system, keeps a
        // system that follows a gap from being picked more often.
        const int k = game_rand() % count;
        if (fitted(k))
            return k;
    }
}
