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
#include "ship/markets.h"
#include "ship/ship_systems.h"

GAMER_CLASS* gamer = nullptr;

PERSON_CLASS* crew_member(int id)
{
    return gamer != nullptr ? gamer->crewMember(id) : nullptr;
}

const AssetClass* player_asset_class()
{
    if (gamer == nullptr)
        return nullptr;
    return asset_class_named(std::string_view(gamer->assetModel, strnlen(gamer->assetModel, sizeof gamer->assetModel)));
}

namespace {

bool market_trades(const Market* market, int item)
{
    return market != nullptr && item >= 0 && item < market_item_count;
}

bool gamer_item_in_table(int item)
{
    return item >= 0 && item < item_def_count;
}

template <class Array>
void gamer_fill_with(Array& values, int16_t value)
{
    for (int16_t& v : values)
        v = value;
}

}  // namespace

GAMER_CLASS::GAMER_CLASS()
{
    loadGameData();
}

// TODO(stand-in): profiles are not built yet; there is never a usable profile to load.
int GAMER_CLASS::loadCurrentProfile()
{
    return 1;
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

// TODO(stand-in): the new-game set-up of the record (crew, ship, craft) is not built yet.
void GAMER_CLASS::newGame(int scenario)
{
    (void)scenario;
    loadGameData();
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
    stock = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(stock) + delta, 0, market_stock_limit));
    return stock;
}

PERSON_CLASS* GAMER_CLASS::crewMember(int id) const
{
    return id >= 0 && id < crew_slot_count ? crew[static_cast<size_t>(id)].get() : nullptr;
}

int32_t GAMER_CLASS::itemCount(int item) const
{
    return gamer_item_in_table(item) ? holds[item] : 0;
}

// TODO(stand-in): the holds have no capacity yet; everything fits.
int32_t GAMER_CLASS::addItems(int item, int32_t delta)
{
    if (gamer_item_in_table(item))
        holds[item] = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(holds[item]) + delta, 0, INT32_MAX));
    return 0;
}

// TODO(stand-in): the records carry no systems, crew or state yet; a reset empties what they hold.
void FC_CLASS::init(int record_index)
{
    index = static_cast<int16_t>(record_index);
    space_mission = 0;
    gamer_fill_with(loadout, no_item);
}

void FC_CLASS::setMission(bool in_space)
{
    space_mission = in_space ? 1 : 0;
}

void SC_CLASS::init(int record_index)
{
    index = static_cast<int16_t>(record_index);
    drone = carried_none;
    vehicle = carried_none;
    gamer_fill_with(stores, 0);
}

void OC_CLASS::init(int record_index)
{
    index = static_cast<int16_t>(record_index);
    gamer_fill_with(loadout, no_item);
    gamer_fill_with(stores, 0);
}
