// The trade computer's rules on a carrier with one shuttle and one vehicle, a small market and a
// table of items: the sell price, the refusals of a purchase and their order, the room a craft
// has left, the components fitted in craft still whole, the category menu and the contraband
// search, and hiring.
#include "computers/tradcom_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "computers/page_frame.h"
#include "core/nav_chart.h"
#include "core/random.h"
#include "frontend/screen_dispatch.h"
#include "ship/crew_classes.h"
#include "ship/markets.h"
#include "ship/ship_systems.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

constexpr int trade_crate = 10;        // pack size 10, index number 0
constexpr int trade_feather = 11;      // pack size 0
constexpr int trade_relic = 12;        // index number 7
constexpr int trade_mounted = 13;      // the component of the fitted systems
constexpr int trade_spice = 420;       // contraband
constexpr int trade_flight_engineers = 456;

// Sets up the globals that the trade rules read: the item table, the asset classes, the selected
// craft and the category. Since they outlive a test, the constructor gives them known values and
// the destructor clears those that point into the fixture.
class TradcomRulesTest : public ::testing::Test {
protected:
    TradcomRulesTest()
    {
        // The table has its full size, so that an item number used as an index stays in range;
        // items not defined below are all zero.
        items_.assign(item_def_count, ItemDef{});
        define(trade_crate, 10, 0, 0);
        define(trade_feather, 0, 0, 0);
        define(trade_relic, 1, 7, 0);
        define(trade_spice, 1, 0, 0);
        define(trade_flight_engineers, 1, 0, 4);
        // The global points into the vector's storage, so items_ must not grow or be reassigned
        // after this.
        item_defs = items_.data();
        // The capacities that the tests count on come from here: the shuttle carries 100 load
        // units, the vehicle 50, and the ship takes three flight engineers. The fighter class has
        // no cargo bay, so a fighter has no room at all.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    CARGOBAY { 2, 1000 }\n    WEAPONBAY { 2, 1000 }\n"
                          "    CREW { Flteng, 3, 0 }\n"
                          "    CRAFTS { shuttle, alliance, SHUTTLE.3D, 0, 1 }\n"
                          "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n"
                          "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n}\n"
                          "CLASS\n{\n    ASSET { shuttle, alliance, SHUTTLE, SHUTTLE.3D, 0 }\n    CARGOBAY { 1, 100 }\n}\n"
                          "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n    CARGOBAY { 1, 50 }\n}\n"
                          "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n");
        GAMER_CLASS& record = *kit_.record;
        record.commandsCapitalShip = 1;
        record.shuttles[0].init(0);
        record.vehicles[0].init(0);
        record.recomputeBays();
        record.market = &market_;
        // Five of each at a price of 100, against finances of 1000, so a purchase succeeds unless
        // a test changes something.
        for (const int item : {trade_crate, trade_feather, trade_relic, trade_spice, trade_flight_engineers}) {
            market_.stock[item] = 5;
            market_.price[item] = 100;
        }
        record.finances = 1000;
        selected_craft_kind = 0;
        selected_craft_index = -1;
        item_category = 0;
    }
    // The record's market pointer is cleared here because market_, declared after kit_, is
    // destroyed before it.
    ~TradcomRulesTest() override
    {
        kit_.record->market = nullptr;
        item_defs = nullptr;
        asset_manager.parse("");
        current_nav_planet = nullptr;
        item_category = 0;
    }

    // The pack size goes into component_display, the field from which the rules take an item's
    // load. The price here belongs to the definition; the market keeps its own in market_.price.
    void define(int item, int16_t pack, uint8_t index_number, uint8_t bay)
    {
        ItemDef& definition = items_[static_cast<size_t>(item)];
        std::snprintf(definition.name, sizeof definition.name, "ITEM %d", item);
        definition.component_display = pack;
        definition.index_number = index_number;
        definition.cargo_bay = bay;
        definition.price = 100;
    }

    // Chooses whose cargo a trade touches: type 0 is the ship itself, 1 a fighter, 2 a shuttle and
    // 3 a vehicle.
    void board(int craft_type, int index)
    {
        kit_.record->craftType = craft_type;
        kit_.record->craftIndex = static_cast<int16_t>(index);
    }

    test_support::CrewRecordKit kit_;
    std::vector<ItemDef> items_;
    Market market_;
};

TEST_F(TradcomRulesTest, TheSellFactorTakesTheIndexNumbersMarkdownPlacedByTheBias)
{
    // The bias is the market's drift_value. For index number 0 it moves the factor from 0.98 at
    // bias 0 down to 0.95 at bias 1; index number 7 has no markdown.
    struct Case {
        const char* what;
        int item;
        float bias;
        float factor;
    };
    const Case cases[] = {
        {"index number 0 at the lowest bias", trade_crate, 0.0f, 0.98f},
        {"index number 0 at the highest bias", trade_crate, 1.0f, 0.95f},
        {"index number 7 sells for the full price", trade_relic, 0.6f, 1.0f},
    };
    for (const Case& c : cases) {
        market_.drift_value = c.bias;
        EXPECT_FLOAT_EQ(item_sell_factor(c.item), c.factor) << c.what;
    }
    market_.drift_value = 1.0f;
    // A price of 100 at the factor 0.95 gives 95.
    EXPECT_EQ(item_sell_price(trade_crate), 95);
}

TEST_F(TradcomRulesTest, APurchaseIsRefusedForMoneyThenRoomThenStockAndChangesNothing)
{
    // The shuttle carries 100 load units and a crate takes 10, so ten crates fill it.
    board(2, 0);
    struct Case {
        const char* what;
        int64_t finances;
        int16_t held;  // crates already in the shuttle: 10 leave no room
        int32_t stock;
        const char* refusal;
    };
    // The first row fails all three tests and each later row removes one cause, so the message
    // shows which test comes first. Finances of 50 are below the price of 100.
    const Case cases[] = {
        {"broke, full and out of stock: the money first", 50, 10, 0, "TRADCOM_MSG9"},
        {"full and out of stock: the room next", 1000, 10, 0, "TRADCOM_MSG11"},
        {"out of stock", 1000, 0, 0, "TRADCOM_MSG13"},
        {"bought", 1000, 0, 5, nullptr},
    };
    for (const Case& c : cases) {
        // All the state a purchase can change is set again for every row, so no row depends on the
        // one before.
        kit_.record->finances = c.finances;
        kit_.record->shuttles[0].cargo[trade_crate] = c.held;
        market_.stock[trade_crate] = c.stock;
        const char* const refusal = tradcom_buy_item(trade_crate);
        if (c.refusal == nullptr) {
            // Null means bought: the finances fall from 1000 to 900, the stock from 5 to 4, and
            // the shuttle goes from no crate to one.
            EXPECT_EQ(refusal, nullptr) << c.what;
            EXPECT_EQ(kit_.record->finances, c.finances - 100) << c.what;
            EXPECT_EQ(market_.stock[trade_crate], c.stock - 1) << c.what;
            EXPECT_EQ(kit_.record->shuttles[0].cargo[trade_crate], c.held + 1) << c.what;
            continue;
        }
        ASSERT_NE(refusal, nullptr) << c.what;
        EXPECT_STREQ(refusal, c.refusal) << c.what;
        // A refusal must leave the money, the stock and the cargo as they were; a partial purchase
        // would show here.
        EXPECT_EQ(kit_.record->finances, c.finances) << c.what;
        EXPECT_EQ(market_.stock[trade_crate], c.stock) << c.what;
        EXPECT_EQ(kit_.record->shuttles[0].cargo[trade_crate], c.held) << c.what;
    }
}

TEST_F(TradcomRulesTest, SellingPaysTheMarkedDownPriceWhateverTheStockAndNeedsUnitsHeld)
{
    board(3, 0);
    market_.drift_value = 1.0f;
    // An empty market still buys: the sale below raises the stock from 0 to 1.
    market_.stock[trade_crate] = 0;
    // The vehicle holds no crate yet, so there is nothing to sell.
    EXPECT_STREQ(tradcom_sell_item(trade_crate), "TRADCOM_MSG15");
    kit_.record->vehicles[0].cargo[trade_crate] = 2;
    EXPECT_EQ(tradcom_sell_item(trade_crate), nullptr);
    EXPECT_EQ(kit_.record->finances, 1000 + 95);
    EXPECT_EQ(market_.stock[trade_crate], 1);
    EXPECT_EQ(kit_.record->vehicles[0].cargo[trade_crate], 1);
    // Flight engineers are refused with a message of their own, different from the one for having
    // no units to sell.
    EXPECT_STREQ(tradcom_sell_item(trade_flight_engineers), "TRADCOM_MSG14");
}

TEST_F(TradcomRulesTest, ACraftsOverflowCountsThePacksBeyondItsFreeLoad)
{
    board(2, 0);
    kit_.record->shuttles[0].cargo[trade_crate] = 7;  // 70 of the shuttle's 100 taken
    struct Case {
        const char* what;
        int item;
        int amount;
        int overflow;
    };
    // With 30 load units free, four crates are 10 over, one pack, which plus one gives 2; twelve
    // are 90 over, nine packs, which gives 10. A removal is measured against the seven held
    // instead: taking nine falls two short, hence -2.
    const Case cases[] = {
        {"three packs of 10 fit 30", trade_crate, 3, 0},
        // The load beyond the room in whole packs, plus one.
        {"a fourth does not", trade_crate, 4, 2},
        {"twelve", trade_crate, 12, 10},
        {"a pack size of 0 counts as 1", trade_feather, 30, 0},
        {"and so 31 do not fit", trade_feather, 31, 2},
        {"a removal of what is held", trade_crate, -7, 0},
        {"a removal of more than is held", trade_crate, -9, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tradcom_storage_overflow(c.item, c.amount), c.overflow) << c.what;
    // In a fighter the whole amount comes back as overflow. The rule for packs beyond the room
    // would give 3 for two crates and no room, so this is a case of its own.
    board(1, 0);
    EXPECT_EQ(tradcom_storage_overflow(trade_crate, 2), 2) << "a fighter takes nothing";
}

TEST_F(TradcomRulesTest, FittedComponentsCountOnlyInCraftNotDestroyed)
{
    // One definition for every kind of system, all alike: component 0 is none and component 1 the
    // mounted item, so only index 1 of component_damage matters below.
    std::vector<SystemDef> definitions(system_kind_count, SystemDef{});
    for (SystemDef& definition : definitions) {
        definition.component_count = 2;
        definition.components[0] = system_component_none;
        definition.components[1] = trade_mounted;
    }
    SystemDef* const saved = system_defs;
    system_defs = definitions.data();
    GAMER_CLASS& record = *kit_.record;
    // The value at a component's index is added up as the number fitted: 2 in the ship and 3 in
    // the first fighter.
    record.systems[4].component_damage[1] = 2;
    record.fighters[0].systems[0].kind = fighter_system_kind_first;
    record.fighters[0].systems[0].component_damage[1] = 3;
    record.fighters[1].systems[0].kind = fighter_system_kind_first;
    record.fighters[1].systems[0].component_damage[1] = 5;
    // Its 5 must not be counted, because the fighter is destroyed.
    record.fighters[1].state = CRAFT_DESTROYED;
    // A negative value adds nothing; subtracting it would bring the total down to 1.
    record.vehicles[0].systems[2].component_damage[1] = -4;
    count_installed_components();
    // Restored right after the count, since the global points into a local vector that ends with
    // this test.
    system_defs = saved;
    EXPECT_EQ(installed_components[trade_mounted], 2 + 3);
}

TEST_F(TradcomRulesTest, TheCategoryMenuHidesContrabandFromTheLawAndOffersCrewToACommanderAboard)
{
    struct Case {
        const char* what;
        int caste;
        int career;
        int craft_type;
        std::vector<int> categories;
    };
    // Category 5 is missing only for the military pilot: the same caste with career 0 gets it.
    // Category 7 needs both career 0 and the ship itself, so the commander in a shuttle and the
    // explorer aboard go without it.
    const Case cases[] = {
        {"a military pilot", 2, 1, 0, {0, 1, 2, 3, 4, 6}},
        {"a military commander aboard", 2, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a commander in a shuttle", 3, 0, 2, {0, 1, 2, 3, 4, 5, 6}},
        {"an explorer", 3, 2, 0, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        kit_.record->caste = static_cast<int16_t>(c.caste);
        kit_.record->career = static_cast<int16_t>(c.career);
        board(c.craft_type, 0);
        // The function fills the caller's array and returns how many entries it wrote; only those
        // are compared.
        int categories[item_category_count];
        const int count = tradcom_menu_categories(categories);
        EXPECT_EQ(std::vector<int>(categories, categories + count), c.categories) << c.what;
    }
}

// Docks the ship at a planet with two bases of the same name and puts contraband in all four
// places a search can look: the stores, the hidden hold, the shuttle and the vehicle.
class ContrabandSearchTest : public TradcomRulesTest {
protected:
    ContrabandSearchTest()
    {
        NavBase station;
        station.name = "Port";
        station.is_station = 1;
        NavBase starbase;
        starbase.name = "Port";
        // This flag marks the base that trades illegally, where nobody is searched.
        starbase.special_goods = 1;
        bases_ = {station, starbase};
        // After the swap bases_ holds the previous global list, which the destructor swaps back.
        nav_bases.swap(bases_);
        // The planet refers to its bases by their index in nav_bases, so the order in which they
        // were listed above matters.
        planet_.stations = {0};
        planet_.starbases = {1};
        current_nav_planet = &planet_;
        std::strcpy(kit_.record->dockLocation, "Port");
        kit_.record->race = 1;
        kit_.record->caste = 2;
        kit_.record->cargo[trade_spice] = 3;
        kit_.record->hiddenHold[trade_spice] = 2;
        kit_.record->shuttles[0].cargo[trade_spice] = 1;
        kit_.record->vehicles[0].cargo[trade_spice] = 4;
        // A fixed seed makes the draw for the hidden hold the same in every run.
        game_srand(1);
    }
    ~ContrabandSearchTest() override { nav_bases.swap(bases_); }

    std::vector<NavBase> bases_;
    NavPlanet planet_;
};

TEST_F(ContrabandSearchTest, OnlyATerranOfEarthcomOrTheMilitaryAtALegalBaseIsSearched)
{
    struct Case {
        const char* what;
        int race;
        int caste;
        const char* dock;
        bool searched;
    };
    // Race 1 is the Terran; caste 0 is Earthcom, 2 the military and 3 the explorers. Both race and
    // caste have to match, and the dock's name has to be one of the planet's bases.
    const Case cases[] = {
        {"a military Terran at the station (which wins over the starbase)", 1, 2, "Port", true},
        {"an Earthcom Terran", 1, 0, "Port", true},
        {"an explorer", 1, 3, "Port", false},
        {"another race", 2, 2, "Port", false},
        {"at a base the planet does not have", 1, 2, "Elsewhere", false},
    };
    for (const Case& c : cases) {
        kit_.record->race = static_cast<int16_t>(c.race);
        kit_.record->caste = static_cast<int16_t>(c.caste);
        std::strcpy(kit_.record->dockLocation, c.dock);
        // Refilled for every row, as a search in an earlier row has emptied the stores.
        kit_.record->cargo[trade_spice] = 3;
        // Only a result above 0 is asked for, since the exact number depends on the draw for the
        // hidden hold.
        EXPECT_EQ(tradcom_remove_contraband() > 0, c.searched) << c.what;
        EXPECT_EQ(kit_.record->cargo[trade_spice], c.searched ? 0 : 3) << c.what;
    }
    // With the station gone the name can only mean the starbase. Race, caste and dock are set back
    // to values that were searched above, so the base is the one reason for the 0.
    planet_.stations.clear();
    kit_.record->race = 1;
    kit_.record->caste = 2;
    std::strcpy(kit_.record->dockLocation, "Port");
    EXPECT_EQ(tradcom_remove_contraband(), 0) << "the starbase of that name trades illegally";
}

TEST_F(ContrabandSearchTest, TheShipsSearchEmptiesTheStoresTheOperationalCraftAndMaybeTheHold)
{
    kit_.record->vehicles[0].state = CRAFT_OFFLINE;
    // Findings: the stores, the hold when the draw says so, the shuttle; not the vehicle off line.
    const int findings = tradcom_remove_contraband();
    EXPECT_EQ(kit_.record->cargo[trade_spice], 0);
    EXPECT_EQ(kit_.record->shuttles[0].cargo[trade_spice], 0);
    EXPECT_EQ(kit_.record->vehicles[0].cargo[trade_spice], 4);
    // The result counts the places where something was found, not the units: the stores and the
    // shuttle make 2 although they held 3 + 1, and an emptied hold makes it 3.
    EXPECT_EQ(findings, kit_.record->hiddenHold[trade_spice] == 0 ? 3 : 2);
    EXPECT_EQ(tradcom_remove_contraband(), kit_.record->hiddenHold[trade_spice] == 0 ? 0 : 1) << "a second search";
}

TEST_F(ContrabandSearchTest, AShuttlesSearchEmptiesItsCargoAndItsCarriedVehicle)
{
    board(2, 0);
    // Links vehicle 0 to the shuttle as its load, which is why the vehicle is searched along with
    // it.
    kit_.record->shuttles[0].vehicle = 0;
    kit_.record->cargo[trade_spice] = 3;
    // Two places, the shuttle and its vehicle, although they held 1 + 4 units.
    EXPECT_EQ(tradcom_remove_contraband(), 2);
    EXPECT_EQ(kit_.record->shuttles[0].cargo[trade_spice], 0);
    EXPECT_EQ(kit_.record->vehicles[0].cargo[trade_spice], 0);
    EXPECT_EQ(kit_.record->cargo[trade_spice], 3) << "the ship's stores are not the shuttle's";
    EXPECT_EQ(tradcom_remove_contraband(), 0) << "nothing left to find";
}

TEST_F(TradcomRulesTest, HiringPlacesEveryActiveFlightEngineerWithoutARoom)
{
    kit_.record->career = 0;
    // Room -1 is no room. He was hired earlier but never placed, and the next purchase must place
    // him too.
    auto& hired_before = kit_.place<FLIGHT_ENGINEER_CLASS>(48, 38, 0, -1);
    // The people at crew indexes 47 and 49, slots 37 and 39, exist but are not hired yet; the two
    // purchases below take them on.
    kit_.record->crew[47] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
    kit_.record->crew[49] = std::make_unique<FLIGHT_ENGINEER_CLASS>();
    // The purchase is treated as hiring in this category.
    item_category = personnel_category;
    ASSERT_EQ(tradcom_buy_item(trade_flight_engineers), nullptr);
    EXPECT_EQ(kit_.record->finances, 900);
    EXPECT_EQ(market_.stock[trade_flight_engineers], 4);
    // The earlier engineer and the new one.
    EXPECT_EQ(kit_.record->countFlightEngineers(), 2);
    // Slot 37 is the new engineer and 38 the earlier one; both must now have a room and be off
    // duty.
    for (const int slot : {37, 38}) {
        const PERSON_CLASS* const person = kit_.record->crewMember(slot);
        ASSERT_NE(person, nullptr) << slot;
        EXPECT_NE(person->getCurrentLocationId(), -1) << "slot " << slot << " is in no room";
        EXPECT_EQ(kit_.record->personAssignment(slot), ASSIGN_OFF_DUTY) << slot;
    }
    // Hiring must leave the earlier person's object in place, not build a new one in his slot.
    EXPECT_EQ(&hired_before, kit_.record->crewMember(38));
    // The class takes three: the third hire finds no room.
    ASSERT_EQ(tradcom_buy_item(trade_flight_engineers), nullptr);
    EXPECT_STREQ(tradcom_buy_item(trade_flight_engineers), "TRADCOM_MSG10");
    // 1000 less two hires at 100 each; the refused third one costs nothing.
    EXPECT_EQ(kit_.record->finances, 800);
}

}  // namespace
