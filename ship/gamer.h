// The player record, reached through `gamer`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <variant>

#include "core/item_defs.h"

class AssetClass;
struct Market;

// Craft records per kind: the fighters, shuttles and ground vehicles of the command craft's bays.
inline constexpr int craft_records_per_kind = 16;
// Crew slot ids 0-236; 0 is the player's own person.
inline constexpr int crew_slot_count = 237;
// A shuttle's carried drone or vehicle index when it carries none.
inline constexpr uint8_t carried_none = 99;
inline constexpr int craft_loadout_size = 10;

// A crew member of the player record.
// TODO(stand-in): only the inventory and the room; the crew subsystem builds the rest.
class PERSON_CLASS {
public:
    // The room id where the person is; -1 none.
    int16_t getCurrentLocationId() const { return location_id; }

    int16_t inventory[item_def_count] = {};
    int16_t location_id = -1;
};

// TODO(stand-in): the craft records hold only what the object code reads; the capital-ship
// subsystem builds their systems, crews and states.
class FC_CLASS {
public:
    // The record at its start values for bay `index`.
    void init(int index);
    void setMission(bool in_space);

    int16_t index = 0;
    uint8_t space_mission = 0;
    int16_t loadout[craft_loadout_size] = {};
};

class SC_CLASS {
public:
    void init(int index);

    int16_t index = 0;
    uint8_t drone = carried_none;
    uint8_t vehicle = carried_none;
    int16_t stores[item_def_count] = {};
};

class OC_CLASS {
public:
    void init(int index);

    int16_t index = 0;
    int16_t loadout[craft_loadout_size] = {};
    int16_t stores[item_def_count] = {};
};

// `dynamic.saved_record_kind`: which craft record `dynamic.saved_record` holds; 0 none.
inline constexpr int SAVED_RECORD_SHUTTLE = 1;
inline constexpr int SAVED_RECORD_FIGHTER = 2;
inline constexpr int SAVED_RECORD_VEHICLE = 3;

// A copy of a craft record that a vehicle carries after it left a player slot
// (`dynamic.saved_record`).
struct saved_craft_record {
    std::variant<SC_CLASS, FC_CLASS, OC_CLASS> record;
};

// TODO(stand-in): only the game data, the market, the members the top loop uses and the crew,
// holds and craft records the object code reads; the capital-ship subsystem builds the rest of
// the record.
class GAMER_CLASS {
public:
    // A new, empty record; loads the game data tables.
    GAMER_CLASS();

    // 0 when the current profile was loaded; non-zero when there is no usable profile.
    int loadCurrentProfile();

    // Reads the line files (systems, items, navigation chart and texts, sound texts, launch
    // bases, loadouts) in this order and stops at the first that fails, returning its result
    // (1); then the weapon and gear definitions, whose failures are only logged, and builds the
    // markets. 0 when every line file loaded. Tables already loaded are kept where their loaders
    // keep them.
    int loadGameData();
    // Frees the game data tables; the gear profiles and the markets stay.
    void unloadGameData();

    void newGame(int scenario);

    // The game clock in minutes.
    uint32_t getClock() const { return clock; }

    // Stock and price of an item at the current market; 0 without a market or for an item
    // that does not trade (outside 0-460).
    int32_t marketStock(int item) const;
    int32_t marketPrice(int item) const;
    // Adds delta to the item's stock at the current market, the sum kept within
    // 0..market_stock_limit; returns the new stock (0 without a market or for an item that does
    // not trade).
    int32_t marketAddStock(int item, int32_t delta);

    // The crew member of the id, null when there is none.
    PERSON_CLASS* crewMember(int id) const;
    // Count of the item in the command craft's holds; 0 for an item outside the table.
    int32_t itemCount(int item) const;
    // Adds delta (negative removes, not below 0); returns the part that did not fit.
    int32_t addItems(int item, int32_t delta);
    // Power units given to consumer i of the power list (3 propulsion, 8 shields).
    int16_t powerFor(int consumer) const;
    // Puts a probe back into its launcher's stores (ship/intruders.cpp).
    void reloadProbe(int launcher);
    // Puts an intruder into the room; 255 when no intruder place is free.
    int addIntruder(int place);

    int status = 0;
    int career = 0;    // 0 the commander .. 9 the space force marine
    int gameMode = 0;  // 2: instant action
    int instantAction = 0;
    char assetModel[32] = {};
    char assetClassName[32] = {};
    uint32_t clock = 0;         // game minutes
    Market* market = nullptr;   // the market of the base the record is at
    std::array<std::unique_ptr<PERSON_CLASS>, crew_slot_count> crew;
    int32_t holds[item_def_count] = {};
    FC_CLASS fighters[craft_records_per_kind];
    SC_CLASS shuttles[craft_records_per_kind];
    OC_CLASS vehicles[craft_records_per_kind];
};

inline constexpr int game_mode_instant_action = 2;

extern GAMER_CLASS* gamer;

// The crew member of the id in the player record; null without a record or such a member.
PERSON_CLASS* crew_member(int id);

// The asset class whose name equals the player record's asset model (without regard to case);
// null without a player record or such a class.
const AssetClass* player_asset_class();
