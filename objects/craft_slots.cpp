/*
 * Keeps the craft slots in static storage and runs their life from construction to destruction.
 * The craft_slots pointer is set from the start, but the slots behind it must be built by
 * craft_slots_construct before craft_slots_init_controls fills them. The lock records in
 * mtd_states are the heap memory handled here, and they must be freed while the slots still exist.
 * The two kind functions use the same slot ranges as the flags set at start-up.
 */
#include "objects/craft_slots.h"

#include <new>

#include "core/diagnostics.h"

namespace {

// Static storage, zeroed before anything runs; the slots are built into it explicitly so that
// the static set-up decides when (and in which order with the other globals) that happens.
union slot_storage {
    // Starting just the one-byte member lets the storage be constant-initialized without running a
    // slot constructor. The empty destructor leaves ending the slots to craft_slots_destroy.
    constexpr slot_storage() : unbuilt(0) {}
    ~slot_storage() {}
    unsigned char unbuilt;
    craft_slot slots[craft_slot_count];
};

constinit slot_storage storage;

}  // namespace

craft_slot* const craft_slots = storage.slots;
dynamic* player_craft = nullptr;
uint8_t player_race = 0;
uint8_t player_caste = 0;

craft_slot::craft_slot()
{
    reset();
}

void craft_slots_construct()
{
    // Placement new builds each slot in the static storage, so no memory is allocated for it.
    for (int i = 0; i < craft_slot_count; ++i)
        new (&craft_slots[i]) craft_slot;
}

void craft_slots_destroy()
{
    for (int i = craft_slot_count - 1; i >= 0; --i)
        craft_slots[i].~craft_slot();
}

void craft_slots_init_controls()
{
    for (int i = 0; i < craft_slot_count; ++i) {
        dynamic& object = craft_slots[i];
        craft_control& control = craft_slots[i];
        for (dynamic*& unit : control.atv_units)
            unit = nullptr;
        object.missile_load = nullptr;
        object.n_missile_kinds = 0;
        control.deploy_state = 0;
        object.region = nullptr;
        control.is_command_craft = i == 0;
        control.is_fighter = i >= 1 && i <= 16;
        control.is_shuttle = i >= 17 && i <= 32;
        control.is_atv = i >= 33 && i <= 48;
        // Slot 66 carries both is_other and is_person; slot 65 is just is_other.
        control.is_other = i >= 49;
        control.is_person = i == 66;
        const int states = i == 0 ? mtd_states_command_craft : 1;
        // Deleting first lets the function run again without leaking the earlier records; on null
        // it does nothing.
        delete[] control.mtd_states;
        control.mtd_states = new (std::nothrow) lock_record[states];
        if (control.mtd_states == nullptr)
            alloc_failed(".\\game_main", 581);
        for (int k = 0; k < states; ++k)
            mtd_state_reset(control.mtd_states[k]);
        object.slot = static_cast<int16_t>(i);
        if (i != 0) {
            control.mfd2_on = 1;
            control.mfd_toggle_a = 1;
            control.mfd_toggle_b = 1;
        }
    }
}

void craft_slots_free_controls()
{
    for (int i = 0; i < craft_slot_count; ++i) {
        delete[] craft_slots[i].mtd_states;
        // Clearing the pointer keeps a second call, or a later start-up, from deleting the same
        // records twice.
        craft_slots[i].mtd_states = nullptr;
    }
}

int craft_slot_kind(int slot)
{
    // Negative slots fall in with the command craft here and get index 0 below.
    if (slot <= 0)
        return 0;
    if (slot <= 16)
        return 1;
    if (slot <= 32)
        return 2;
    if (slot <= 48)
        return 3;
    return 4;
}

// Slot 20 is of kind 2, so its index is 20 - 17 = 3; slot 66 gives 66 - 49 = 17.
int craft_slot_index_in_kind(int slot)
{
    static constexpr int first_slot_of_kind[] = {0, 1, 17, 33, 49};
    const int kind = craft_slot_kind(slot);
    return kind == 0 ? 0 : slot - first_slot_of_kind[kind];
}
