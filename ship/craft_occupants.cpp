// Who is aboard a shuttle or a ground vehicle, and how much load either can still take.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/asset_manager.h"
#include "ship/craft_crew.h"
#include "ship/item_loads.h"

namespace {

constexpr int occupant_nobody = 255;
constexpr int occupant_vehicle_item = 98;
constexpr int occupant_team_item = 188;

// Hostiles are found by where they stand, not by an assignment code.
bool occupant_hostile_in(const PERSON_CLASS& person, int room)
{
    return (person.getFlags() & PERSON_HOSTILE) != 0 && person.getCurrentLocationId() == room;
}

// The two code ranges are offset by the shuttle number, so shuttle 2 matches ASSIGN_SC + 2 and
// ASSIGN_HIJACKED + 2. Codes count even when the person is in another room.
bool occupant_of_shuttle(const PERSON_CLASS& person, int a)
{
    return craft_holds_code(person, ASSIGN_SC + a) || craft_holds_code(person, ASSIGN_HIJACKED + a) ||
           occupant_hostile_in(person, room_first_shuttle + a);
}

bool occupant_of_vehicle(const PERSON_CLASS& person, int a)
{
    return craft_holds_code(person, ASSIGN_OC + a) || occupant_hostile_in(person, room_first_vehicle + a);
}

// Finds the k-th person aboard, counting from 0 in slot order. k goes down only on a match,
// because && skips the decrement otherwise: with matches in slots 4, 9 and 12, k = 1 returns 9 and
// k = 3 returns 255. A caller can list everyone by raising k until 255 comes back.
template <class Aboard>
int occupant_walk(const GAMER_CLASS& record, int a, int k, Aboard aboard)
{
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        const PERSON_CLASS* const person = record.crewMember(slot);
        if (person != nullptr && aboard(*person, a) && k-- == 0)
            return slot;
    }
    return occupant_nobody;
}

// The class of craft entry a: its own class aboard a capital ship, else the player's class.
const AssetClass* occupant_craft_class(const GAMER_CLASS& record, int a,
                                       const std::vector<const AssetClass*> AssetClass::*entries)
{
    const AssetClass* const asset = record.getAssetClass();
    if (asset == nullptr || record.commandsCapitalShip != 1)
        return asset;
    const std::vector<const AssetClass*>& list = asset->*entries;
    // An entry beyond the class's list gives null, which the free load methods treat as a capacity
    // of 0.
    return a >= 0 && a < static_cast<int>(list.size()) ? list[static_cast<size_t>(a)] : nullptr;
}

// Summed in 64 bits, so that many items with large unit loads do not overflow before
// occupant_clamped narrows the result.
int64_t occupant_cargo_load(const int16_t (&cargo)[item_def_count])
{
    int64_t load = 0;
    for (int item = 0; item < item_def_count; ++item)
        load += static_cast<int64_t>(cargo[item]) * item_unit_load(item);
    return load;
}

int32_t occupant_clamped(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int GAMER_CLASS::shuttleOccupant(int a, int k)
{
    return occupant_walk(*this, a, k, occupant_of_shuttle);
}

int GAMER_CLASS::vehicleOccupant(int a, int k)
{
    return occupant_walk(*this, a, k, occupant_of_vehicle);
}

// The result goes negative when the shuttle is overloaded. With capacity 1000, cargo 600, a
// vehicle of load 300 and a team of load 200, it is -100. An invalid number gives 0, the same as a
// full shuttle.
int32_t GAMER_CLASS::shuttleFreeLoad(int a) const
{
    if (!craft_index_valid(a))
        return 0;
    const AssetClass* const craft = occupant_craft_class(*this, a, &AssetClass::shuttle_classes);
    const SC_CLASS& shuttle = shuttles[a];
    int64_t free = (craft != nullptr ? craft->cargo_capacity : 0) - occupant_cargo_load(shuttle.cargo);
    if (shuttle.vehicle != carried_none)
        free -= item_unit_load(occupant_vehicle_item);
    if (shuttle.team != carried_none)
        free -= item_unit_load(occupant_team_item);
    return occupant_clamped(free);
}

int32_t GAMER_CLASS::vehicleFreeLoad(int a) const
{
    if (!craft_index_valid(a))
        return 0;
    const AssetClass* const craft = occupant_craft_class(*this, a, &AssetClass::vehicle_classes);
    // Only the cargo counts here; a vehicle has no carried craft or team to subtract.
    return occupant_clamped((craft != nullptr ? craft->cargo_capacity : 0) - occupant_cargo_load(vehicles[a].cargo));
}
