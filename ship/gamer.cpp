/*
 * Sets up and tears down the player record, loads and frees the game data tables, and reads or
 * changes stock at the record's current market. Constructing a record also loads the tables, while
 * destroying it leaves them loaded until unloadGameData is called. The free functions go through
 * the global record pointer and return null while there is no record. The market methods share one
 * check, so a missing market or an item that does not trade gives 0.
 */
#include "ship/gamer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/asset_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/launch_bases.h"
#include "core/loadouts.h"
#include "core/nav_chart.h"
#include "core/sound_texts.h"
#include "ship/game_start.h"
#include "ship/markets.h"
#include "ship/reports.h"
#include "ship/rooms.h"
#include "ship/ship_systems.h"

GAMER_CLASS* gamer = nullptr;
int loaded_profile_slot = -1;

PERSON_CLASS* crew_member(int id)
{
    return gamer != nullptr ? gamer->crewMember(id) : nullptr;
}

const AssetClass* player_asset_class()
{
    return gamer != nullptr ? gamer->getAssetClass() : nullptr;
}

namespace {

// Must pass before stock or price is indexed, since it covers both the null market and the array
// bounds.
bool market_trades(const Market* market, int item)
{
    return market != nullptr && item >= 0 && item < market_item_count;
}

constexpr int32_t starting_salary = 75000;
constexpr int16_t gamer_race_terran = 1;
constexpr int16_t gamer_caste_military = 2;

}  // namespace

// The record starts zeroed with empty texts, lists and crew table; these are the values a
// record has before a new game or a profile sets the rest.
GAMER_CLASS::GAMER_CLASS()
{
    new_game_flag = 0;
    loadGameData();
    condition = condition_green;
    salary = starting_salary;
    commandsCapitalShip = 1;
    race = gamer_race_terran;
    caste = gamer_caste_military;
}

// The rooms go before the persons they list.
GAMER_CLASS::~GAMER_CLASS()
{
    commList.clear();
    checkList.clear();
    rooms.clear();
    for (auto& person : crew)
        person.reset();
}

int GAMER_CLASS::loadGameData()
{
    using Loader = int (*)();
    static constexpr Loader line_file_loaders[] = {
        load_systems_ini, load_items_ini, load_navchart_ini, load_navdata_ini,
        load_soundfx_ini, load_lbases_ini, load_loadouts_ini,
    };
    for (const Loader load : line_file_loaders) {
        const int result = load();
        if (result != 0)
            return result;
    }
    // Drops the item manager table of an earlier load before ItemMgr.ini is parsed again.
    item_mgr_table_free();
    ItemMgrParser item_mgr_parser;
    item_mgr_parser.load("ItemMgr.ini");
    FPGearParser fp_gear_parser;
    fp_gear_parser.load("FPGear.ini");
    markets_init();
    return 0;
}

void GAMER_CLASS::unloadGameData()
{
    soundfx_free();
    navdata_free();
    nav_chart_free();
    item_defs_free();
    system_defs_free();
    launch_bases_free();
    loadouts_free();
    item_mgr_table_free();
}

int32_t GAMER_CLASS::marketStock(int item) const
{
    return market_trades(market, item) ? market->stock[item] : 0;
}

int32_t GAMER_CLASS::marketPrice(int item) const
{
    return market_trades(market, item) ? market->price[item] : 0;
}

int32_t GAMER_CLASS::marketAddStock(int item, int32_t delta)
{
    if (!market_trades(market, item))
        return 0;
    int32_t& stock = market->stock[item];
    // The sum is formed in 64 bits because stock plus delta could overflow 32. A stock of 5 with
    // delta -8 gives -3, which is stored and returned as 0; the caller is not told that 3 were
    // lacking.
    stock = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(stock) + delta, 0, market_stock_limit));
    return stock;
}
