/*
 * Applies the rules of a trade to the global gamer: what a unit costs, whether it fits, what moves
 * between market and storage, and what a search takes away. A purchase or sale runs all its checks
 * first and returns a text key on refusal, so stock, finances and storage change together or not
 * at all. The storage meant is picked by gamer->craftType: 0 is the ship's stores, 2 a shuttle's
 * cargo, 3 a vehicle's cargo. The held count also depends on the global item_category, which has
 * to match the list on show.
 */
#include "computers/tradcom_rules.h"

#include <algorithm>
#include <iterator>

#include "computers/tradcom_planet.h"
#include "core/asset_manager.h"
#include "core/random.h"
#include "frontend/screen_dispatch.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/new_profile_rules.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

int16_t installed_components[item_def_count] = {};

namespace {

struct Markdown {
    int minimum;
    int maximum;
};
// Percent taken off the price when selling, by the item's index number 0..7.
constexpr Markdown SELL_MARKDOWN[8] = {{2, 5}, {5, 10}, {5, 10}, {5, 15}, {5, 15}, {10, 15}, {10, 15}, {0, 0}};

constexpr int career_commander = 0;
// Both ends of this range belong to it, so the search loops run with <= over 19 item ids.
constexpr int first_contraband = 416;
constexpr int last_contraband = 434;
constexpr int first_crew_item = 445;
// rand() % 100 above this searches the hidden hold too.
constexpr int hold_search_bound = 20;

bool item_valid(int item)
{
    return item >= 0 && item < item_def_count;
}

bool craft_index_valid(int index)
{
    return index >= 0 && index < craft_records_per_kind;
}

// The cargo entries of the player's shuttle (2) or vehicle (3); null for any other craft.
int16_t* own_craft_cargo()
{
    const int index = gamer->craftIndex;
    if (!craft_index_valid(index))
        return nullptr;
    switch (gamer->craftType) {
    case 2: return gamer->shuttles[index].cargo;
    case 3: return gamer->vehicles[index].cargo;
    default: return nullptr;
    }
}

// Every craft type other than 2 is read as a vehicle here, so a caller first makes sure that
// own_craft_cargo() is not null, which leaves only types 2 and 3 with a valid index.
int32_t own_craft_free_load()
{
    return gamer->craftType == 2 ? gamer->shuttleFreeLoad(gamer->craftIndex)
                                 : gamer->vehicleFreeLoad(gamer->craftIndex);
}

// The slot ids of the crew group an item hires.
struct SlotRange {
    int first;
    int last;
};
// Both ends are included. The default {0, -1} is an empty range: a loop from first to last does
// not run for an item that hires nobody.
SlotRange hired_slots(int item)
{
    switch (item) {
    case 455: return {17, 36};
    case 456: return {37, 56};
    case 457: return {57, 76};
    case 458: return {77, 116};
    default: return {0, -1};
    }
}

bool is_personnel(int item)
{
    return item >= personnel_first_item && item <= personnel_last_item;
}

// Adds to the running totals and never clears them, so count_installed_components zeroes the table
// before the first call. A component's entry in component_damage is taken as the number of units
// fitted, and entries of 0 or less add nothing.
void add_fitted(const ship_system* systems, int count)
{
    for (int s = 0; s < count; ++s) {
        const SystemDef* const definition = system_def_of(systems[s].kind);
        if (definition == nullptr)
            continue;
        // The clamp keeps c inside the component arrays whatever count the definition carries.
        const int slots = std::clamp<int>(definition->component_count, 0, system_component_max);
        for (int c = 0; c < slots; ++c) {
            const int item = definition->components[c];
            const int fitted = systems[s].component_damage[c];
            if (fitted > 0 && item_valid(item))
                installed_components[item] = static_cast<int16_t>(installed_components[item] + fitted);
        }
    }
}

// The asset class may list more craft than gamer keeps records for; the cap keeps the loops inside
// the record arrays.
int craft_list_size(int count)
{
    return std::min(count, craft_records_per_kind);
}

// Race and caste must both match. The police count as lawful in the category menu but are not
// searched.
bool searched_player()
{
    const bool enlisted = gamer->caste == profile_caste_earthcom || gamer->caste == profile_caste_military;
    return gamer->race == profile_race_terran && enlisted;
}

bool docked_at_legal_base()
{
    bool is_station = false;
    const NavBase* const base = tradcom_dock_base(current_nav_planet, gamer->dockLocation, &is_station);
    return base != nullptr && nav_base_illegal_trade(*base) == 0;
}

// Empties the contraband entries of a craft's cargo; the findings.
int empty_contraband(int16_t* cargo)
{
    int findings = 0;
    for (int item = first_contraband; item <= last_contraband; ++item) {
        // A finding is an item entry that was not zero, not a unit: 12 units of one item and 1 of
        // another make 2 findings.
        if (cargo[item] != 0) {
            cargo[item] = 0;
            ++findings;
        }
    }
    return findings;
}

// Clears the ship's stores, perhaps the hidden hold, and the cargo of each operational shuttle and
// vehicle. An item found both in the stores and in the hidden hold counts as two findings.
int search_ship()
{
    // Drawn once for the whole search, so the hidden hold is searched for every contraband item or
    // for none. The results 21 to 99 pass.
    const bool search_hold = game_rand() % 100 > hold_search_bound;
    int findings = 0;
    for (int item = first_contraband; item <= last_contraband; ++item) {
        const int held = gamer->itemCount(item);
        if (held != 0) {
            gamer->addItems(item, -held);
            ++findings;
        }
        if (search_hold && gamer->hiddenHold[item] != 0) {
            gamer->hiddenHoldAdd(item, -gamer->hiddenHold[item]);
            ++findings;
        }
    }
    const AssetClass* const asset = gamer->getAssetClass();
    const int shuttles = asset != nullptr ? craft_list_size(asset->shuttleClassCount()) : 0;
    const int vehicles = asset != nullptr ? craft_list_size(asset->vehicleClassCount()) : 0;
    for (int n = 0; n < shuttles; ++n) {
        if (gamer->shuttles[n].isOperational())
            findings += empty_contraband(gamer->shuttles[n].cargo);
    }
    for (int n = 0; n < vehicles; ++n) {
        if (gamer->vehicles[n].isOperational())
            findings += empty_contraband(gamer->vehicles[n].cargo);
    }
    return findings;
}

// Covers the shuttle the player is in and the vehicle it carries, if there is one; the ship's
// stores and hidden hold are left alone.
int search_shuttle()
{
    if (!craft_index_valid(gamer->craftIndex))
        return 0;
    SC_CLASS& shuttle = gamer->shuttles[gamer->craftIndex];
    int findings = empty_contraband(shuttle.cargo);
    if (shuttle.vehicle != carried_none && craft_index_valid(shuttle.vehicle))
        findings += empty_contraband(gamer->vehicles[shuttle.vehicle].cargo);
    return findings;
}

}  // namespace

int category_first_item(int category)
{
    // Personnel has fixed bounds and is answered before the table is used; other numbers are
    // clamped into the table's range.
    if (category == personnel_category)
        return personnel_first_item;
    return ITEM_CATEGORY_START[std::clamp(category, 0, item_category_count - 1)];
}

int category_last_item(int category)
{
    if (category == personnel_category)
        return personnel_last_item;
    // A category ends one item before the next one starts, so ITEM_CATEGORY_START needs an entry
    // after its last category.
    return ITEM_CATEGORY_START[std::clamp(category, 0, item_category_count - 1) + 1] - 1;
}

// The markdown moves from minimum to maximum as drift_value goes from 0 to 1. With index number 0
// and a drift of 0.5 it is 2 + 3 * 0.5 = 3.5 percent, a factor of 0.965. Index numbers above 7 use
// the last row, which takes nothing off; without a market the minimum applies.
float item_sell_factor(int item)
{
    if (item_defs == nullptr || !item_valid(item))
        return 1.0f;
    const Markdown& bounds = SELL_MARKDOWN[std::min<int>(item_defs[item].index_number, 7)];
    const float bias = gamer != nullptr && gamer->market != nullptr ? gamer->market->drift_value : 0.0f;
    const float markdown = static_cast<float>(bounds.minimum) + static_cast<float>(bounds.maximum - bounds.minimum) * bias;
    return 1.0f - markdown * 0.01f;
}

int64_t item_sell_price(int item)
{
    const auto price = static_cast<uint32_t>(gamer->marketPrice(item));
    // The cast drops the fraction: a price of 150 with a 5 percent markdown pays 142, not 142.5.
    return static_cast<int64_t>(static_cast<float>(price) * item_sell_factor(item));
}

// n matters only for kinds 2 and 3; an index out of range counts as an empty hold.
int storage_item_count(int kind, int n, int item)
{
    if (gamer == nullptr || !item_valid(item))
        return 0;
    switch (kind) {
    case 0: return gamer->itemCount(item);
    case 2:
        if (item >= first_crew_item)
            return gamer->itemCount(item);
        return craft_index_valid(n) ? gamer->shuttles[n].cargo[item] : 0;
    case 3: return craft_index_valid(n) ? gamer->vehicles[n].cargo[item] : 0;
    case 4: return gamer->transporterCount(item);
    default: return 0;
    }
}

int tradcom_held_count(int item)
{
    if (gamer == nullptr || !item_valid(item))
        return 0;
    if (gamer->craftType == 0)
        return gamer->itemCount(item);
    const int16_t* const cargo = own_craft_cargo();
    if (cargo == nullptr)
        return 0;
    // The choice follows the category on show, not the item's id: with the personnel list open,
    // the ship's stores are read even when the player is in a shuttle or vehicle.
    return item_category != personnel_category ? cargo[item] : gamer->itemCount(item);
}

int tradcom_storage_overflow(int item, int amount)
{
    if (gamer == nullptr || !item_valid(item))
        return amount;
    if (gamer->craftType == 0)
        return gamer->itemOverflow(item, amount);
    if (own_craft_cargo() == nullptr)
        return amount;
    // A removal is checked against what is held, not against free load: holding 3 and removing 5
    // gives -2, holding 5 and removing 3 gives 0.
    if (amount <= 0) {
        const int left = tradcom_held_count(item) + amount;
        return left < 0 ? left : 0;
    }
    // A pack size of 0 would divide by zero below; such an item is counted as one unit's load.
    const int pack = item_defs != nullptr ? std::max<int>(item_pack_size(item_defs[item]), 1) : 1;
    // Widened before multiplying, so that a large amount times the pack size cannot overflow an
    // int.
    const int64_t need = static_cast<int64_t>(amount) * pack;
    const int64_t free = own_craft_free_load();
    if (need <= free)
        return 0;
    return static_cast<int>((need - free) / pack + 1);
}

// Makes no check of room or holdings itself; buying and selling test these beforehand. A negative
// amount removes units.
void tradcom_store_items(int item, int amount)
{
    if (gamer == nullptr || !item_valid(item))
        return;
    if (gamer->craftType == 0) {
        gamer->addItems(item, amount);
        // The stores are credited first, then the new crew are given a room; this happens only
        // when trading from the ship itself.
        if (is_personnel(item))
            tradcom_place_hired(item);
        return;
    }
    if (int16_t* const cargo = own_craft_cargo())
        cargo[item] = static_cast<int16_t>(cargo[item] + amount);
}

void tradcom_place_hired(int item)
{
    const SlotRange slots = hired_slots(item);
    for (int slot = slots.first; slot <= slots.last; ++slot) {
        const PERSON_CLASS* const person = gamer->crewMember(slot);
        // A location of -1 marks a person who is in no room yet. Crew already placed are skipped,
        // so calling this again does not move them.
        if (person == nullptr || !person->isActive() || person->getCurrentLocationId() != -1)
            continue;
        gamer->putPersonInRoom(slot, person->postLocation(0));
        gamer->assignPerson(slot, ASSIGN_OFF_DUTY);
    }
}

// The refusals are tested in a fixed order, money, then room, then market stock, so a player who
// lacks several of them is told of the first. gamer must be set before the call.
const char* tradcom_buy_item(int item)
{
    const bool personnel = is_personnel(item);
    const auto price = static_cast<uint32_t>(gamer->marketPrice(item));
    if (static_cast<uint64_t>(gamer->finances) < price)
        return personnel ? "TRADCOM_MSG8" : "TRADCOM_MSG9";
    if (tradcom_storage_overflow(item, 1) != 0)
        return personnel ? "TRADCOM_MSG10" : "TRADCOM_MSG11";
    if (gamer->marketStock(item) < 1)
        return personnel ? "TRADCOM_MSG12" : "TRADCOM_MSG13";
    // Reached only when all three tests have passed; nothing before this point changes any state.
    gamer->marketAddStock(item, -1);
    gamer->finances -= price;
    tradcom_store_items(item, 1);
    return nullptr;
}

// Personnel can be hired but not sold. Otherwise one unit held is enough, and the player receives
// the marked-down price, not the full one.
const char* tradcom_sell_item(int item)
{
    if (is_personnel(item))
        return "TRADCOM_MSG14";
    if (tradcom_held_count(item) < 1)
        return "TRADCOM_MSG15";
    gamer->marketAddStock(item, 1);
    gamer->finances += item_sell_price(item);
    tradcom_store_items(item, -1);
    return nullptr;
}

bool tradcom_opens_on_weapons()
{
    const int caste = gamer != nullptr ? gamer->caste : -1;
    return caste == profile_caste_earthcom || caste == profile_caste_insurgent || caste == profile_caste_military ||
           caste == profile_caste_police;
}

// Categories 0 to 6 come first in order, without contraband for a lawful caste unless the career
// is commander. Personnel is added for a commander trading from the ship. A lawful commander
// aboard the ship therefore gets all 8 entries, while a lawful player of another career gets 6.
int tradcom_menu_categories(int (&categories)[item_category_count])
{
    const int caste = gamer != nullptr ? gamer->caste : -1;
    const int career = gamer != nullptr ? gamer->career : -1;
    const bool lawful = caste == profile_caste_earthcom || caste == profile_caste_military || caste == profile_caste_police;
    const bool no_contraband = lawful && career != career_commander;
    int count = 0;
    for (int c = 0; c < personnel_category; ++c) {
        if (c != contraband_category || !no_contraband)
            categories[count++] = c;
    }
    if (gamer != nullptr && gamer->craftType == 0 && career == career_commander)
        categories[count++] = personnel_category;
    return count;
}

void count_installed_components()
{
    // The totals are rebuilt from zero on each call; without this, repeated calls would add the
    // same components again.
    std::fill(std::begin(installed_components), std::end(installed_components), int16_t{0});
    if (gamer == nullptr)
        return;
    add_fitted(gamer->systems, gamer_ship_systems);
    const AssetClass* const asset = gamer->getAssetClass();
    if (asset == nullptr)
        return;
    for (int n = 0; n < craft_list_size(asset->fighterClassCount()); ++n) {
        // A craft that is damaged but not destroyed still counts with its components.
        if (gamer->fighters[n].state != CRAFT_DESTROYED)
            add_fitted(gamer->fighters[n].systems, fighter_system_count);
    }
    for (int n = 0; n < craft_list_size(asset->shuttleClassCount()); ++n) {
        if (gamer->shuttles[n].state != CRAFT_DESTROYED)
            add_fitted(gamer->shuttles[n].systems, shuttle_system_count);
    }
    for (int n = 0; n < craft_list_size(asset->vehicleClassCount()); ++n) {
        if (gamer->vehicles[n].state != CRAFT_DESTROYED)
            add_fitted(gamer->vehicles[n].systems, vehicle_system_count);
    }
}

// A search needs all three conditions, and then depends on the craft: the ship or a shuttle is
// searched, a player in a vehicle is not.
int tradcom_remove_contraband()
{
    if (gamer == nullptr || !searched_player() || !docked_at_legal_base())
        return 0;
    switch (gamer->craftType) {
    case 0: return search_ship();
    case 2: return search_shuttle();
    default: return 0;
    }
}
