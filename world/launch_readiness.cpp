#include "world/launch_readiness.h"

#include <algorithm>

#include "core/asset_manager.h"
#include "objects/craft_slots.h"
#include "ship/craft_records.h"
#include "ship/crew_models.h"
#include "ship/gamer.h"
#include "ship/person.h"

int32_t craft_ready[craft_ready_count] = {};

namespace {

constexpr int ready_first_intruder = 197;
constexpr int16_t ready_pilot_class = 4104;
constexpr int ready_first_cockpit = 59;
constexpr int ready_kind_size = 16;
constexpr int ready_kind_count = 3;

// The craft slot (1-48) a room or assignment code names, counting from the fighters' first code;
// 0 for none. Only a pilot or the player counts for a fighter.
int ready_slot_of(int code, int first_fighter, int first_shuttle, int first_vehicle, bool counts_for_fighters)
{
    const int firsts[ready_kind_count] = {first_fighter, first_shuttle, first_vehicle};
    for (int kind = 0; kind < ready_kind_count; ++kind) {
        const int k = code - firsts[kind];
        if (k < 0 || k >= ready_kind_size || (kind == 0 && !counts_for_fighters))
            continue;
        return kind * ready_kind_size + k + 1;
    }
    return 0;
}

int ready_room_slot(const PERSON_CLASS& person, bool counts_for_fighters)
{
    return ready_slot_of(person.getCurrentLocationId(), ready_first_cockpit, ready_first_cockpit + ready_kind_size,
                         ready_first_cockpit + 2 * ready_kind_size, counts_for_fighters);
}

int ready_assignment_slot(const PERSON_CLASS& person, bool counts_for_fighters)
{
    return ready_slot_of(person.getAssignment(), ASSIGN_FC_PILOT, ASSIGN_SC, ASSIGN_OC, counts_for_fighters);
}

int16_t ready_record_state(int i)
{
    const int n = i % ready_kind_size;
    switch (i / ready_kind_size) {
    case 0:
        return gamer->fighters[n].state;
    case 1:
        return gamer->shuttles[n].state;
    default:
        return gamer->vehicles[n].state;
    }
}

// The class name of support craft n of a kind: a craft taken over into the kind's last slot
// names its own class; with the command craft in play the ship's list entry names it, else the
// ship's own class.
const char* readiness_label(const AssetClass* (AssetClass::*entry_at)(int) const, int first_slot, int n)
{
    if (n == ready_kind_size - 1) {
        if (const AssetClass* const own = asset_manager.get(craft_slots[first_slot + n].class_override))
            return own->className();
    }
    const AssetClass* const ship = player_asset_class();
    if (ship == nullptr)
        return nullptr;
    if (craft_slots[0].deploy_state == 0)
        return ship->className();
    const AssetClass* const craft = (ship->*entry_at)(n);
    return craft != nullptr ? craft->className() : nullptr;
}

}  // namespace

void update_craft_readiness()
{
    // Entry 0 collects the crew in no craft; 1-48 are the craft slots.
    int32_t counts[craft_ready_count + 1] = {};
    if (gamer == nullptr) {
        std::fill(std::begin(craft_ready), std::end(craft_ready), 0);
        return;
    }
    for (int id = 0; id < crew_slot_count; ++id) {
        const PERSON_CLASS* const person = gamer->crewMember(id);
        if (person == nullptr || person->getHealth() <= 0)
            continue;
        const bool counts_for_fighters = id == 0 || crew_class_id(id) == ready_pilot_class;
        const int seat = ready_room_slot(*person, counts_for_fighters);
        if (seat == ready_assignment_slot(*person, counts_for_fighters))
            ++counts[seat];
    }
    // A live intruder in a craft's room keeps it from launching.
    for (int id = ready_first_intruder; id < crew_slot_count; ++id) {
        const PERSON_CLASS* const person = gamer->crewMember(id);
        if (person != nullptr && person->getHealth() > 0)
            counts[ready_room_slot(*person, true)] = 0;
    }
    for (int i = 0; i < craft_ready_count; ++i)
        craft_ready[i] = ready_record_state(i) == CRAFT_READY ? counts[i + 1] : 0;
}

bool fighter_ready(int n)
{
    return n >= 0 && n < ready_kind_size && craft_ready[n] != 0;
}

bool shuttle_ready(int n)
{
    return n >= 0 && n < ready_kind_size && craft_ready[ready_kind_size + n] != 0;
}

bool atv_ready(int n)
{
    return n >= 0 && n < ready_kind_size && craft_ready[2 * ready_kind_size + n] != 0;
}

bool craft_ready_by_slot(int slot)
{
    return slot >= 1 && slot <= craft_ready_count && craft_ready[slot - 1] != 0;
}

const char* fighter_class_label(int n)
{
    return readiness_label(&AssetClass::fighterClassAt, 1, n);
}

const char* shuttle_class_label(int n)
{
    return readiness_label(&AssetClass::shuttleClassAt, 1 + ready_kind_size, n);
}

const char* atv_class_label(int n)
{
    return readiness_label(&AssetClass::vehicleClassAt, 1 + 2 * ready_kind_size, n);
}
