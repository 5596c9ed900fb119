/*
 * Lets the player, while in the person slot, take over a vehicle standing in the world. The last
 * fighter, shuttle or vehicle slot is set up as the vehicle's class, with the record the vehicle
 * carried or a fresh one, and takes its place in the region. If that slot's craft is already out,
 * its record is copied first and the craft is left behind as an ordinary object carrying the copy,
 * so a later takeover can restore it. Records thus travel between the player record and objects in
 * the world, and each copy has one owner at a time.
 */
#include <cstring>
#include <new>
#include <string_view>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/player_craft_setup.h"
#include "ship/gamer.h"
#include "world/region_objects.h"
#include "world/transitions.h"

namespace {

constexpr int commandeer_person_slot = 66;
// Last slot of each kind; all three go with the record at commandeer_record.
constexpr int commandeer_last_fighter_slot = 16;
constexpr int commandeer_last_shuttle_slot = 32;
constexpr int commandeer_last_vehicle_slot = 48;
// The craft records taken over are the last of each kind.
constexpr int commandeer_record = craft_records_per_kind - 1;
// Without this system a vehicle carries no weapons.
constexpr int commandeer_weapon_system = 4;

// Type codes a career may take over: the commander, careers 1 and 3-8, career 2, career 9.
constexpr int16_t commandeer_commander_types[] = {18, 19, 20, 22, 28, 33};
constexpr int16_t commandeer_crew_types[] = {18, 19, 20, 28, 33};
constexpr int16_t commandeer_career_2_types[] = {18, 20, 22, 28, 33};
constexpr int16_t commandeer_marine_types[] = {20};
constexpr int16_t commandeer_tester_types[] = {11, 14, 18, 19, 20, 22, 28, 33};

// The length comes from the array's type, so a list can grow without a count to keep in step.
template <size_t N>
bool commandeer_listed(const int16_t (&types)[N], int16_t code)
{
    for (const int16_t listed : types) {
        if (listed == code)
            return true;
    }
    return false;
}

bool career_may_take(int career, int16_t code)
{
    // Careers outside 0 to 9 may take nothing.
    switch (career) {
    case 0:
        return commandeer_listed(commandeer_commander_types, code);
    case 2:
        return commandeer_listed(commandeer_career_2_types, code);
    case 9:
        return commandeer_listed(commandeer_marine_types, code);
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return commandeer_listed(commandeer_crew_types, code);
    default:
        return false;
    }
}

// The craft slot a type is flown from when taken over; 0 for a type that is not.
int commandeer_slot_for(int16_t code)
{
    switch (code) {
    case 14:
    case 18:
    case 28:
    case 33:
        return commandeer_last_vehicle_slot;
    case 19:
    case 22:
        return commandeer_last_fighter_slot;
    case 20:
        return commandeer_last_shuttle_slot;
    default:
        return 0;
    }
}

// Expects one of the three slots that commandeer_slot_for hands out; any other number counts as a
// vehicle.
int saved_kind_of_slot(int slot)
{
    if (slot == commandeer_last_shuttle_slot)
        return SAVED_RECORD_SHUTTLE;
    if (slot == commandeer_last_fighter_slot)
        return SAVED_RECORD_FIGHTER;
    return SAVED_RECORD_VEHICLE;
}

// Copies the player's record by value, so resetting the original later does not touch the copy.
// The caller owns the result, which is null if the allocation failed and alloc_failed returned.
saved_craft_record* copy_slot_record(const GAMER_CLASS& record, int kind)
{
    saved_craft_record* copy = nullptr;
    switch (kind) {
    case SAVED_RECORD_SHUTTLE:
        copy = new (std::nothrow) saved_craft_record{record.shuttles[commandeer_record]};
        break;
    case SAVED_RECORD_FIGHTER:
        copy = new (std::nothrow) saved_craft_record{record.fighters[commandeer_record]};
        break;
    default:
        copy = new (std::nothrow) saved_craft_record{record.vehicles[commandeer_record]};
        break;
    }
    if (copy == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    return copy;
}

void restore_slot_record(GAMER_CLASS& record, const saved_craft_record& saved)
{
    // The type held in the saved record picks the array, not a slot number or kind passed in.
    if (const auto* shuttle = std::get_if<SC_CLASS>(&saved.record))
        record.shuttles[commandeer_record] = *shuttle;
    else if (const auto* fighter = std::get_if<FC_CLASS>(&saved.record))
        record.fighters[commandeer_record] = *fighter;
    else if (const auto* vehicle = std::get_if<OC_CLASS>(&saved.record))
        record.vehicles[commandeer_record] = *vehicle;
}

void commandeer_copy_loadout(int16_t (&loadout)[craft_loadout_size], const AssetClass& asset)
{
    // A class without a loadout leaves the array as the record's init set it.
    if (!asset.hasLoadout())
        return;
    for (int i = 0; i < craft_loadout_size; ++i)
        loadout[i] = static_cast<int16_t>(asset.loadoutItem(i));
}

// A fresh record of the slot's kind, fitted out for the class taken over.
void reset_slot_record(GAMER_CLASS& record, int kind, const AssetClass& asset, bool in_space)
{
    switch (kind) {
    case SAVED_RECORD_SHUTTLE: {
        SC_CLASS& shuttle = record.shuttles[commandeer_record];
        shuttle.init(commandeer_record);
        // A fresh shuttle starts with neither a team nor a vehicle aboard.
        shuttle.team = carried_none;
        shuttle.vehicle = carried_none;
        break;
    }
    case SAVED_RECORD_FIGHTER: {
        FC_CLASS& fighter = record.fighters[commandeer_record];
        fighter.init(commandeer_record);
        fighter.setMission(in_space);
        commandeer_copy_loadout(fighter.loadout, asset);
        break;
    }
    default: {
        OC_CLASS& vehicle = record.vehicles[commandeer_record];
        vehicle.init(commandeer_record);
        commandeer_copy_loadout(vehicle.loadout, asset);
        // Comes after the copy, so even a class that has a loadout ends up with no_item in every
        // place when it lacks the weapon system.
        if (!asset.hasSystem(commandeer_weapon_system)) {
            for (int16_t& item : vehicle.loadout)
                item = no_item;
        }
        break;
    }
    }
}

void commandeer_copy_pose(dynamic& to, const dynamic& from)
{
    to.orient = from.orient;
    to.pos = from.pos;
    // The previous position is set to the new one as well, so the jump from the old place does not
    // look like movement.
    to.prev_pos = from.pos;
    to.on_ground = from.on_ground;
    // Only bit 0 is taken over, the rest stays: 0x6 receiving from 0x9 becomes 0x7.
    to.map_flags = static_cast<uint8_t>((to.map_flags & ~1) | (from.map_flags & 1));
}

// The slot's vehicle, out in the world, is left there as an ordinary object that carries the
// slot's record; the slot's object leaves the region.
void leave_slot_vehicle(craft_slot& slot)
{
    ::region* const where = slot.region;
    dynamic* const left = dynamic_allocate();
    left->init(where, slot.objdef_index, nullptr, false);
    left->race = slot.race;
    left->side = slot.side;
    commandeer_copy_pose(*left, slot);
    // The record changes owner here. The slot's pointer is cleared further down, so that deleting
    // the slot's record at a later takeover cannot free this one.
    left->saved_record = slot.saved_record;
    left->saved_record_kind = slot.saved_record_kind;
    left->hold();
    region_insert_object(where, left, nullptr);
    // Support and attached objects pass over while both objects are in the region, before the
    // slot's object is taken out.
    left->take_over_support(&slot);
    left->take_attached(&slot);
    region_remove_object(where, &slot);
    slot.saved_record = nullptr;
    slot.saved_record_kind = 0;
    // Marks the slot as no longer out, which is what commandeer tests to decide whether a craft
    // must be left behind.
    slot.deploy_state = 0;
}

template <size_t N>
void commandeer_copy_text(char (&to)[N], const char* from)
{
    // strncpy writes no terminator when the source fills the space, so the last byte is set by
    // hand. A longer name is cut: a field of 8 keeps 7 characters.
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

}  // namespace

bool dynamic::can_commandeer() const
{
    const ::objdef* const type = type_record();
    if (type == nullptr || asset_class_of_type(objdef_index) == nullptr)
        return false;
    // With a debug log or cheats the tester list replaces the career check, and no player record
    // is needed here.
    if (debug_log != nullptr || cheats_enabled)
        return commandeer_listed(commandeer_tester_types, type->type);
    return gamer != nullptr && career_may_take(gamer->career, type->type);
}

void dynamic::commandeer(dynamic* vehicle)
{
    // can_commandeer also vouches for the type record and the asset class, which are used below
    // without a test of their own.
    if (vehicle == nullptr || gamer == nullptr || player_craft != &craft_slots[commandeer_person_slot] ||
        !vehicle->can_commandeer())
        return;
    const int slot_number = commandeer_slot_for(vehicle->type_record()->type);
    // Types without a slot end here, before anything has been changed.
    if (slot_number == 0)
        return;
    const AssetClass& asset = *asset_class_of_type(vehicle->objdef_index);
    craft_slot& craft = craft_slots[slot_number];
    const int kind = saved_kind_of_slot(slot_number);
    const bool was_out = craft.deploy_state != 0;
    if (was_out) {
        delete craft.saved_record;
        // Must run before the branch below, which overwrites this very record in the player record
        // with that of the craft taken over.
        craft.saved_record = copy_slot_record(*gamer, kind);
        craft.saved_record_kind = kind;
    }

    // A vehicle left behind earlier gets its old state back this way. The copy has then served its
    // purpose and is freed, and the vehicle's pointer is cleared before the vehicle vanishes.
    if (vehicle->saved_record != nullptr) {
        restore_slot_record(*gamer, *vehicle->saved_record);
        delete vehicle->saved_record;
        vehicle->saved_record = nullptr;
        vehicle->saved_record_kind = 0;
    } else {
        reset_slot_record(*gamer, kind, asset, region != nullptr && region->surface_kind == 0);
    }

    // Has to come before free_parts and init, since it still reads the slot's region, class, race,
    // side and pose.
    if (was_out)
        leave_slot_vehicle(craft);

    // What the slot's object owned from its last flight goes before it is set up anew.
    craft.free_parts(false);
    craft.init(region, vehicle->objdef_index, nullptr, true);
    craft.class_override = asset_class_index(&asset);
    craft.slot = static_cast<int16_t>(slot_number);
    prepare_player_craft(&craft, region);
    // Follows the preparation, so the vehicle's own place and attitude are the ones that last.
    commandeer_copy_pose(craft, *vehicle);
    craft.deploy_state = 1;
    region_insert_object(region, &craft, nullptr);
    // Both transfers need the old vehicle, so they come before it vanishes.
    craft.take_over_support(vehicle);
    craft.take_attached(vehicle);
    vehicle->slot = -1;
    vehicle->vanish();

    // The person's selected target becomes the new craft before transit_dock_player runs.
    static_cast<craft_control&>(craft_slots[commandeer_person_slot]).target = &craft;
    // The commander's model and class names stay as they are.
    if (gamer->career != 0) {
        commandeer_copy_text(gamer->assetModel, asset.name());
        commandeer_copy_text(gamer->assetClass, asset.className());
    }
    transit_dock_player();
}
