/*
 * Builds the inside of the ship: 109 rooms in id order, the passages between them and the systems
 * each room lists. buildRooms makes every room whatever the asset is, and the asset's craft counts
 * and excluded locations then decide which of them are joined. placeSystems needs the rooms to
 * exist already, as it skips any it can't find. Rooms are given pointers into the player record
 * for condition, air and stores instead of values, so the record has to stay in place while its
 * rooms use them.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/rooms.h"
#include "ship/ship_systems.h"

namespace {

// Ids run from 0 to 108. The fixed table covers 0-32, 49-58, 107 and 108, and interior_craft_room
// covers the rest.
constexpr int interior_room_count = 109;
constexpr int16_t interior_no_key = -1;
// These two index the ship's systems; in the kind names of ship_systems.cpp, 5 and 14 are the
// auxiliary and the main life support.
constexpr int interior_auxiliary_life_support = 5;
constexpr int interior_main_life_support = 14;
// The environment system of a fighter's and a shuttle's cabin, and of a vehicle's.
constexpr int interior_craft_cabin_system = 9;
// Differs from the other craft because the vehicle's system list has its own order, in which 9 is
// the hull integrity display.
constexpr int interior_vehicle_cabin_system = 12;
// The rooms of the ship proper follow the ship's condition; craft and places outside do not.
constexpr int16_t interior_last_ship_room = 58;
// The galley, the medibay and the detention hold all work on this one cargo count.
constexpr int interior_food_item = 26;
constexpr int interior_gear_item = 6;

enum class interior_air : uint8_t { none, auxiliary, main };

struct interior_room {
    // Must rise from row to row, because buildRooms walks the table with a single cursor.
    int16_t id;
    const char* name;
    int16_t capacity;
    int16_t caps;
    // Where it is not -1, this is the id of a system that interior_system_rooms puts in the same
    // room: room 3 has key 1 and room 20 has key 21. Keep the two tables in step.
    int16_t key;
    interior_air air;
};

constexpr interior_air interior_aux = interior_air::auxiliary;
constexpr interior_air interior_main = interior_air::main;

// The rooms that are not craft rooms, in id order.
constexpr interior_room interior_fixed_rooms[] = {
    {0, "DREADVANGUARD", 0, 0, interior_no_key, interior_air::none},
    {1, "TURBO SHAFT", 10, 0, interior_no_key, interior_main},
    {2, "DECK 1 FORE CORRIDOR", 200, 0, interior_no_key, interior_main},
    {3, "BRIDGE", 50, 0, 1, interior_main},
    {4, "DECK 1 MID CORRIDOR", 200, 0, interior_no_key, interior_main},
    {5, "TRANSPORTER ROOM", 10, ROOM_SUPPLY, 6, interior_aux},
    {6, "OPERATIONS", 25, ROOM_SUPPLY, 7, interior_aux},
    {7, "DECK 1 AFT CORRIDOR", 200, 0, interior_no_key, interior_main},
    {8, "GALLEY", 100, 0, interior_no_key, interior_aux},
    {9, "PERSONNEL QTRS 1", 30, ROOM_REST, 8, interior_aux},
    {10, "TROOP QTRS", 40, ROOM_REST, 9, interior_aux},
    {11, "PERSONNEL QTRS 2", 40, ROOM_REST, 10, interior_aux},
    {12, "GUEST QTRS", 40, ROOM_REST, 11, interior_aux},
    {13, "DECK 2 FORE CORRIDOR", 200, 0, interior_no_key, interior_main},
    {14, "DECK 2 MID CORRIDOR", 200, 0, interior_no_key, interior_main},
    {15, "OFFICERS QTRS", 9, ROOM_REST, 16, interior_main},
    {16, "DECK 2 AFT CORRIDOR", 200, 0, interior_no_key, interior_main},
    {17, "MEDIBAY", 200, ROOM_MEDICAL, 17, interior_main},
    {18, "RESEARCH LAB", 10, 0, 18, interior_aux},
    {19, "DETENTION HOLD", 80, ROOM_REST, 19, interior_main},
    {20, "CARGO BAY 1", 200, 0, 21, interior_main},
    {21, "CARGO BAY 2", 200, 0, 22, interior_main},
    {22, "DECK 3 FORE CORRIDOR", 200, 0, interior_no_key, interior_main},
    {23, "WEAPONS POD 1", 5, 0, 25, interior_main},
    {24, "MINE LAUNCH BAY", 5, 0, 26, interior_main},
    {25, "FORE LASER TURRET", 2, 0, 27, interior_main},
    {26, "WEAPONS POD 2", 5, 0, 28, interior_main},
    {27, "DECK 3 MID CORRIDOR", 200, 0, interior_no_key, interior_main},
    {28, "TRACTOR BEAM CONTROL", 5, 0, 29, interior_main},
    {29, "PROBE LAUNCH BAY", 25, 0, 30, interior_main},
    {30, "ENGINEERING", 25, 0, 31, interior_aux},
    {31, "DECK 3 AFT CORRIDOR", 200, 0, interior_no_key, interior_main},
    {32, "FLIGHT DECK", 200, ROOM_SUPPLY, 55, interior_aux},
    {49, "ENGINE ROOM", 30, 0, interior_no_key, interior_main},
    {50, "SDECK MID CORRIDOR", 200, 0, interior_no_key, interior_main},
    {51, "MID LASER TURRET", 2, 0, 61, interior_main},
    {52, "SDECK AFT CORRIDOR", 200, 0, interior_no_key, interior_main},
    {53, "SHUTTLE LAUNCH BAY", 200, ROOM_SUPPLY, 58, interior_aux},
    {54, "TROOP DEPLOYMENT BAY", 200, ROOM_DEPLOY, 60, interior_aux},
    {55, "AFT LASER TURRET", 2, 0, 62, interior_main},
    {56, "BULKHEAD", 200, 0, interior_no_key, interior_main},
    {57, "FITNESS CENTER", 25, ROOM_REST, interior_no_key, interior_aux},
    {58, "LIBRARY", 25, ROOM_REST, interior_no_key, interior_aux},
    {107, "PLANET", 0, 0, interior_no_key, interior_air::none},
    {108, "SPACE", 0, 0, interior_no_key, interior_air::none},
};

// The bay of each fighter and the cabins of the craft, sixteen of each from the first id.
constexpr int16_t interior_first_fighter_bay = 33;
constexpr int16_t interior_fighter_bay_capacity = 15;
constexpr int16_t interior_fighter_cabin_capacity = 2;
constexpr int16_t interior_shuttle_cabin_capacity = 20;
constexpr int16_t interior_vehicle_cabin_capacity = 4;

// The ship systems each room houses, in the order the room lists them; the fighter bays' own
// systems and the craft systems are added by their entries.
constexpr std::pair<int16_t, int16_t> interior_system_rooms[] = {
    {3, 1}, {3, 0}, {3, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {9, 8}, {10, 9}, {11, 10}, {12, 11},
    {13, 12}, {13, 13}, {13, 14}, {13, 15}, {15, 16}, {16, 20}, {17, 17}, {17, 23}, {18, 18}, {19, 19},
    {20, 21}, {21, 22}, {22, 24}, {23, 25}, {24, 26}, {25, 27}, {26, 28}, {28, 29}, {29, 30}, {30, 31},
    {32, 55}, {32, 32}, {32, 33}, {49, 50}, {49, 51}, {49, 52}, {49, 53}, {49, 54}, {51, 61}, {52, 56},
    {52, 59}, {53, 58}, {53, 57}, {54, 60}, {55, 62}, {56, 63}, {56, 64},
};

// The passages of the ship proper; the craft rooms join by the asset's craft entries.
constexpr std::pair<int16_t, int16_t> interior_passages[] = {
    {2, 3}, {2, 4}, {4, 5}, {4, 6}, {4, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11}, {7, 12},
    {13, 14}, {14, 15}, {14, 16}, {16, 17}, {16, 18}, {16, 19}, {16, 20}, {16, 21},
    {22, 23}, {22, 26}, {22, 24}, {22, 25}, {22, 27}, {27, 28}, {27, 29}, {27, 30}, {27, 31},
    {31, 32}, {31, 49}, {50, 51}, {50, 52}, {52, 53}, {52, 54}, {52, 55}, {52, 56}, {52, 57}, {52, 58},
    {7, 1}, {16, 1}, {31, 1}, {52, 1},
};

// Shuttle and vehicle entries of the asset, at most one per record.
int interior_shuttle_count(const GAMER_CLASS& record)
{
    // The cap keeps the callers' index inside the craft arrays when the asset lists more classes
    // than there are records. Without an asset the count is 0 and no shuttle is joined.
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? std::min(asset->shuttleClassCount(), craft_records_per_kind) : 0;
}

int interior_vehicle_count(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? std::min(asset->vehicleClassCount(), craft_records_per_kind) : 0;
}

// Gives the address of the live system record, so later damage to it shows through the pointer.
// Null stands for a place without ship's air, as in rows 0, 107 and 108.
const ship_system* interior_air_system(const GAMER_CLASS& record, interior_air air)
{
    switch (air) {
    case interior_air::auxiliary:
        return &record.systems[interior_auxiliary_life_support];
    case interior_air::main:
        return &record.systems[interior_main_life_support];
    case interior_air::none:
        break;
    }
    return nullptr;
}

// The free space of the bay that stores the item; the first bay before the items are loaded.
int16_t* interior_bay_of(GAMER_CLASS& record, int item)
{
    // A kind of 4 or more is not passed to bayForKind and falls back to the first bay. The item
    // itself is not range-checked, so pass only valid item ids.
    const int kind = item_defs != nullptr ? item_bay_kind(item_defs[item]) : 0;
    return &record.bayFreeSpace[kind < 4 ? record.bayForKind(kind) : 0];
}

// The room id alone picks the class, so the table needs no column for it. A new room with food or
// gear has to be added to these tests as well as to the table.
std::unique_ptr<LOCATION> interior_fixed_room(GAMER_CLASS& record, const interior_room& row)
{
    // Rows 0, 107 and 108 lie outside the ship's range and get a null condition.
    const int16_t* const condition =
        row.id >= room_turbo_shaft && row.id <= interior_last_ship_room ? &record.condition : nullptr;
    const ship_system* const air = interior_air_system(record, row.air);
    if (row.id == room_galley || row.id == room_medibay || row.id == room_detention_hold) {
        return std::make_unique<GALLEY_CLASS>(row.id, row.capacity, row.caps, row.name, row.key, condition, air,
                                              &record.cargo[interior_food_item],
                                              interior_bay_of(record, interior_food_item));
    }
    if (row.id == room_troop_deployment_bay) {
        return std::make_unique<TROOP_DEPLOYMENT_BAY_CLASS>(row.id, row.capacity, row.caps, row.name, row.key,
                                                            condition, air, &record.cargo[interior_gear_item],
                                                            interior_bay_of(record, interior_gear_item));
    }
    return std::make_unique<LOCATION>(row.id, row.capacity, row.caps, row.name, row.key, condition, air);
}

// Rooms 33-48 and 59-106: a fighter's bay, or the cabin of a fighter, shuttle or vehicle.
std::unique_ptr<LOCATION> interior_craft_room(GAMER_CLASS& record, int16_t id)
{
    // The longest name made here, "SHUTTLE 16", fits with its terminator, and snprintf would cut
    // anything longer.
    char name[16];
    // The tests run upwards through the id ranges, so each branch relies on the earlier ones
    // having taken the lower ids. Id 33 gives n = 0 and the name "FC BAY 1".
    if (id < room_first_fighter) {
        const int n = id - interior_first_fighter_bay;
        std::snprintf(name, sizeof name, "FC BAY %d", n + 1);
        // The key follows the rule of the fixed table: id + 1 is the bay's own system, 34 for room
        // 33. A bay belongs to the ship, so unlike the cabins it takes the ship's condition and
        // the auxiliary air.
        return std::make_unique<LOCATION>(id, interior_fighter_bay_capacity, 0, name, static_cast<int16_t>(id + 1),
                                          &record.condition,
                                          interior_air_system(record, interior_air::auxiliary));
    }
    if (id < room_first_shuttle) {
        const int n = id - room_first_fighter;
        std::snprintf(name, sizeof name, "FC %d", n + 1);
        // A cabin depends on the life support of its own craft, record n of the same kind, and not
        // on that of the ship.
        return std::make_unique<LOCATION>(id, interior_fighter_cabin_capacity, 0, name, interior_no_key, nullptr,
                                          &record.fighters[n].systems[interior_craft_cabin_system]);
    }
    if (id < room_first_vehicle) {
        const int n = id - room_first_shuttle;
        std::snprintf(name, sizeof name, "SHUTTLE %d", n + 1);
        return std::make_unique<LOCATION>(id, interior_shuttle_cabin_capacity, 0, name, interior_no_key, nullptr,
                                          &record.shuttles[n].systems[interior_craft_cabin_system]);
    }
    // Takes every id that is left, which is correct only because 107 and 108 are rows of the fixed
    // table. Id 106 gives n = 15, the last vehicle record.
    const int n = id - room_first_vehicle;
    std::snprintf(name, sizeof name, "OC %d", n + 1);
    return std::make_unique<LOCATION>(id, interior_vehicle_cabin_capacity, 0, name, interior_no_key, nullptr,
                                      &record.vehicles[n].systems[interior_vehicle_cabin_system]);
}

}  // namespace

// Appends without clearing anything first, so it expects an empty room list.
void GAMER_CLASS::buildRooms()
{
    const interior_room* fixed = std::begin(interior_fixed_rooms);
    for (int16_t id = 0; id < interior_room_count; ++id) {
        // The cursor moves only on a match: from id 33 it waits at the row for 49 while the craft
        // rooms are built. A row out of order would never match, and every later id would be built
        // as a craft room.
        const bool is_fixed = fixed != std::end(interior_fixed_rooms) && fixed->id == id;
        // release gives up the unique_ptr's ownership, so from here on the room list holds the
        // only pointer to the room.
        rooms.append((is_fixed ? interior_fixed_room(*this, *fixed++) : interior_craft_room(*this, id)).release());
    }
    // The four decks in the table meet only in room 1, through 7, 16, 31 and 52. An asset that
    // excludes room 1 therefore leaves the decks unconnected with one another.
    for (const auto& [a, b] : interior_passages)
        connectRooms(a, b);
    // The first fighter is reached by the chain 32, 33, 59: flight deck, bay, cabin. Bays and
    // cabins beyond the asset's count exist but get no passage.
    for (int n = 0; n < craft_fighter_count(*this); ++n) {
        connectRooms(room_flight_deck, interior_first_fighter_bay + n);
        connectRooms(interior_first_fighter_bay + n, room_first_fighter + n);
    }
    // Shuttles and vehicles have no bay room of their own, so their cabins open straight onto the
    // launch bay.
    for (int n = 0; n < interior_shuttle_count(*this); ++n)
        connectRooms(room_shuttle_launch_bay, room_first_shuttle + n);
    for (int n = 0; n < interior_vehicle_count(*this); ++n)
        connectRooms(room_shuttle_launch_bay, room_first_vehicle + n);
}

// Joins two rooms in both directions. False means that nothing was changed, which buildRooms
// ignores, so excluded places drop out quietly.
bool GAMER_CLASS::connectRooms(int a, int b)
{
    const AssetClass* const asset = getAssetClass();
    // Without an asset nothing is excluded.
    const auto excluded = [asset](int id) {
        return asset != nullptr && std::find(asset->excluded_locations.begin(), asset->excluded_locations.end(), id) !=
                                       asset->excluded_locations.end();
    };
    // The range is checked on the full int, before the cast to 16 bits could change the value.
    LOCATION* const first = a >= 0 && a < interior_room_count ? rooms.at(static_cast<int16_t>(a)) : nullptr;
    LOCATION* const second = b >= 0 && b < interior_room_count ? rooms.at(static_cast<int16_t>(b)) : nullptr;
    // Every test comes before the first addExit, so a passage is never left open in one direction
    // only.
    if (first == nullptr || second == nullptr || excluded(a) || excluded(b))
        return false;
    first->addExit(second);
    second->addExit(first);
    return true;
}

void GAMER_CLASS::placeSystems()
{
    for (const auto& [room, system] : interior_system_rooms) {
        if (LOCATION* const place = rooms.at(room))
            place->addSystem(&systems[system]);
    }
    // All the bays list their ship system, 34 for the first, even when no fighter belongs there.
    for (int n = 0; n < craft_records_per_kind; ++n) {
        const int bay = interior_first_fighter_bay + n;
        if (LOCATION* const place = rooms.at(static_cast<int16_t>(bay)))
            place->addSystem(&systems[bay + 1]);
        // A fighter's systems are listed in its bay and not in its cabin, and only for fighters
        // the asset provides.
        if (n < craft_fighter_count(*this))
            craft_list_systems(*this, bay, fighters[n].systems, fighter_system_count);
    }
    for (int n = 0; n < interior_shuttle_count(*this); ++n) {
        craft_list_systems(*this, room_shuttle_launch_bay, shuttles[n].systems, shuttle_system_count);
        craft_list_systems(*this, room_shuttle_launch_bay, vehicles[n].systems, vehicle_system_count);
    }
}
