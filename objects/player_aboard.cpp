/*
 * Answers whether the player is aboard an object by matching the room of crew member 0 against the
 * object's slot. A craft's room counts for that craft, and also for the command craft while the
 * craft is stowed. A vehicle's room can count for the shuttle that carries it as well. The answer
 * is worked out afresh from craft_slots and gamer on each call, and nothing is changed.
 */
#include "core/asset_manager.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

// Room ids of the player's ship: a craft's room is its slot number + 58.
constexpr int aboard_room_offset = 58;
// The three ranges join without a gap: rooms 59 to 74 are slots 1 to 16, 75 to 90 are slots 17 to
// 32, and 91 to 106 are slots 33 to 48.
constexpr int aboard_first_fighter_room = 59;
constexpr int aboard_last_fighter_room = 74;
constexpr int aboard_first_shuttle_room = 75;
constexpr int aboard_last_shuttle_room = 90;
constexpr int aboard_first_vehicle_room = 91;
constexpr int aboard_last_vehicle_room = 106;
constexpr int aboard_room_planet = 107;
constexpr int aboard_room_space = 108;
constexpr int aboard_first_shuttle_slot = 17;
constexpr int aboard_first_vehicle_slot = 33;
constexpr int aboard_last_vehicle_slot = 48;

bool aboard_slot_stowed(int slot)
{
    return craft_slots[slot].deploy_state == 0;
}

bool aboard_is_vehicle(const dynamic& object)
{
    return object.slot >= aboard_first_vehicle_slot && object.slot <= aboard_last_vehicle_slot;
}

bool aboard_is_craft_slot(const dynamic& object)
{
    return object.slot >= 0 && object.slot <= aboard_last_vehicle_slot;
}

// The command craft holds vehicle v unless the vehicle is out, or a shuttle that is out carries it.
bool vehicle_in_command_craft(int vehicle)
{
    if (!aboard_slot_stowed(vehicle + aboard_first_vehicle_slot))
        return false;
    const AssetClass* const asset = player_asset_class();
    const int shuttles = asset != nullptr ? asset->shuttleClassCount() : 0;
    // The second bound keeps the index inside the records even if the class reports more shuttles.
    // A stowed shuttle does not matter here, since its vehicle is then still in the command craft.
    for (int i = 0; i < shuttles && i < craft_records_per_kind; ++i) {
        if (gamer->shuttles[i].vehicle == vehicle && !aboard_slot_stowed(i + aboard_first_shuttle_slot))
            return false;
    }
    return true;
}

bool aboard_vehicle_room(const dynamic& object, int room)
{
    // Room 93 is vehicle 2, which has slot 35, and 35 + 58 leads back to 93. A shuttle is matched
    // by the vehicle number in its record, whether the shuttle is out or not.
    const int vehicle = room - aboard_first_vehicle_room;
    if (aboard_is_vehicle(object))
        return object.slot + aboard_room_offset == room;
    if (object.is_shuttle_slot())
        return gamer->shuttles[object.slot - aboard_first_shuttle_slot].vehicle == vehicle;
    if (object.is_command_craft())
        return vehicle_in_command_craft(vehicle);
    return false;
}

}  // namespace

bool dynamic::player_aboard() const
{
    const PERSON_CLASS* const person = crew_member(0);
    if (person == nullptr)
        return false;
    const int room = person->getCurrentLocationId();
    // This has to come before the last return, which would count these two rooms as the command
    // craft.
    if (aboard_is_craft_slot(*this) && (room == aboard_room_planet || room == aboard_room_space))
        return false;
    // Room 60 belongs to slot 2: true for that fighter, and for the command craft while slot 2 is
    // stowed.
    if (room >= aboard_first_fighter_room && room <= aboard_last_fighter_room)
        return slot + aboard_room_offset == room || (is_command_craft() && aboard_slot_stowed(room - aboard_room_offset));
    if (room >= aboard_first_vehicle_room && room <= aboard_last_vehicle_room)
        return aboard_vehicle_room(*this, room);
    if (room >= aboard_first_shuttle_room && room <= aboard_last_shuttle_room)
        return (is_shuttle_slot() && slot + aboard_room_offset == room) ||
            (is_command_craft() && aboard_slot_stowed(room - aboard_room_offset));
    // A room outside the ranges above counts as part of the command craft.
    return is_command_craft();
}
