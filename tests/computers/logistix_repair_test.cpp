// The LOGISTIX repair rules on a system with a unit and three materials: which repairs can be
// ordered, the quote of an immediate repair from the base's market, and the repair itself, which
// a short purse refuses and a unit that is no item does not charge for.
#include "computers/logistix_repair.h"

#include <gtest/gtest.h>

#include <cstring>

#include "computers/logistix.h"
#include "ship/markets.h"
#include "ship/ship_systems.h"
#include "support/crew_record_kit.h"

namespace {

// Builds a damaged system, its recipe and a small market by hand, then checks the quote, the two
// "can it be ordered" questions and the repair against worked numbers. The fixture points the
// global system_defs and the record's market at its own members, so its destructor has to undo
// that before they are gone. The second argument of logistix_repair_now picks the kind of repair:
// 2 uses materials, 3 replaces the unit. Tests change one or two inputs, such as the funds or the
// unit's code, and read health, stock, needs and money back.
constexpr int repaired_system = 5;
constexpr int unit = 100;
constexpr int plate = 120;
constexpr int cable = 121;
constexpr int chip = 122;

class RepairRulesTest : public ::testing::Test {
protected:
    RepairRulesTest()
    {
        // The whole table is zeroed because define() fills the entry of the repaired system and no
        // other.
        std::memset(definitions_, 0, sizeof definitions_);
        saved_definitions_ = system_defs;
        system_defs = definitions_;
        define(unit);
        kit_.record->market = &market_;
        // Set against the needs below, plates are plentiful (5 for 2), cables short (1 for 3) and
        // chips get no stock at all, so one quote meets all three situations.
        market_.stock[plate] = 5;
        market_.price[plate] = 10;
        market_.stock[cable] = 1;
        market_.price[cable] = 20;
        market_.stock[unit] = 2;
        market_.price[unit] = 300;
        market_.reset_flag = 1;
        // The this-> is needed: the reference being declared already hides the method of the same
        // name in its own initialiser.
        ship_system& system = this->system();
        system.health = 50;
        system.status = 2;
        // The needs run parallel to the recipe's components: 1 unit, 2 plates, 3 cables, 1 chip.
        const int8_t damage[] = {1, 2, 3, 1};
        std::memcpy(system.component_damage, damage, sizeof damage);
        logistix_at_base = 1;
        // A Terran of the military at a base that is no launch base pays.
        kit_.record->race = 1;
        kit_.record->caste = 2;
        std::strcpy(kit_.record->dockLocation, "NOWHERE");
    }
    ~RepairRulesTest() override
    {
        // The body runs before the members are destroyed, so neither the global table nor the
        // record is left pointing at them.
        system_defs = saved_definitions_;
        logistix_at_base = 0;
        kit_.record->market = nullptr;
    }

    // The system's recipe: the unit, then plates, cables and chips; four half hours of work.
    void define(int unit_code)
    {
        SystemDef& definition = definitions_[repaired_system];
        definition.component_count = 4;
        // The unit must stay in slot 0, since component_damage is read by the same index. Tests
        // call define() again to swap the unit and leave the materials as they are.
        const int16_t components[] = {static_cast<int16_t>(unit_code), plate, cable, chip};
        std::memcpy(definition.components, components, sizeof components);
        definition.repair_time = 4;
    }

    // Returns a reference into the record, so writes through it change the very system that the
    // repair functions work on.
    ship_system& system() { return kit_.record->systems[repaired_system]; }

    test_support::CrewRecordKit kit_;
    Market market_;
    SystemDef definitions_[system_kind_count];
    SystemDef* saved_definitions_ = nullptr;
};

TEST_F(RepairRulesTest, TheQuoteCountsAMaterialTheMarketLacksAsOneMissingUnit)
{
    const MaterialsQuote quote = materials_quote(system());
    EXPECT_EQ(quote.available, 3);      // 2 plates and the 1 cable there is
    EXPECT_EQ(quote.missing, 3);        // 2 cables short, and the chips the market has none of
    // Two plates at 10 and one cable at 20; what is missing costs nothing.
    EXPECT_EQ(quote.material_cost, 40);
    EXPECT_EQ(quote.time, 100);         // 4 x 50 x 3 / 6 hundredths of an hour
    // The 500 pays for the work. The repair below pays it for 30 minutes and a replacement pays
    // 2000 for 120, which is the same rate.
    EXPECT_EQ(quote.cost, 40 + 500);
    // Three of the six materials needed are there, so half of the 50 lost points come back: 50 +
    // 25.
    EXPECT_EQ(quote.result, 75);
}

TEST_F(RepairRulesTest, ARepairWithMaterialsTakesWhatTheMarketHasAndCharges)
{
    kit_.record->finances = 1000;
    ASSERT_TRUE(logistix_repair_now(repaired_system, 2));
    EXPECT_EQ(system().health, 75);
    EXPECT_EQ(kit_.record->finances, 1000 - 40 - 500);
    EXPECT_EQ(market_.stock[plate], 3);
    EXPECT_EQ(market_.stock[cable], 0);
    EXPECT_EQ(system().component_damage[1], 0);
    // One cable of the three needed was bought, so two stay on the list for a later repair.
    EXPECT_EQ(system().component_damage[2], 2);
    EXPECT_EQ(system().component_damage[0], 1) << "with materials missing the unit stays needed";
    EXPECT_EQ(kit_.record->pendingMinutes, 30);
}

TEST_F(RepairRulesTest, AReplacementTheFundsCannotPayIsRefusedAndChangesNothing)
{
    kit_.record->finances = 2299;  // the unit's 300 and 120 minutes of work cost 2300
    EXPECT_FALSE(logistix_repair_now(repaired_system, 3));
    EXPECT_EQ(kit_.record->finances, 2299);
    EXPECT_EQ(system().health, 50);
    EXPECT_EQ(market_.stock[unit], 2);

    // Exactly the price is enough and leaves 0. The same call can succeed now because the refusal
    // left the need, the stock and the health as they were.
    kit_.record->finances = 2300;
    EXPECT_TRUE(logistix_repair_now(repaired_system, 3));
    EXPECT_EQ(kit_.record->finances, 0);
    EXPECT_EQ(system().health, 100);
    EXPECT_EQ(market_.stock[unit], 1);
    EXPECT_EQ(system().component_damage[2], 0);
    EXPECT_EQ(kit_.record->pendingMinutes, 120);
}

TEST_F(RepairRulesTest, AUnitThatIsNoItemIsNeitherTakenNorCharged)
{
    define(995);
    // Slot 0 is bait: a unit code wrongly turned into item 0 would lower this stock to 2 and add
    // 77 to the bill. The 2000 charged is for the work alone.
    market_.stock[0] = 3;
    market_.price[0] = 77;
    kit_.record->finances = 5000;
    EXPECT_TRUE(logistix_repair_now(repaired_system, 3));
    EXPECT_EQ(market_.stock[0], 3);
    EXPECT_EQ(kit_.record->finances, 5000 - 2000);
}

TEST_F(RepairRulesTest, FreeSuppliesCostNothing)
{
    // The race is the one thing changed from the paying setup. With no money at all, a charge of
    // any size would show as a refusal.
    kit_.record->race = 2;
    kit_.record->finances = 0;
    EXPECT_TRUE(logistix_repair_now(repaired_system, 3));
    EXPECT_EQ(kit_.record->finances, 0);
    EXPECT_EQ(system().health, 100);
}

TEST_F(RepairRulesTest, WhatCanBeOrdered)
{
    struct Case {
        const char* what;
        int health;
        int16_t status;
        int unit_code;
        int8_t unit_need;
        bool at_base;
        bool replace;
        bool materials;
    };
    // The codes 999 and 996 differ: 999 means there is no unit to replace, while 996 is a unit
    // that takes nothing from a market and so can be replaced even in space. A system at full
    // health offers no repair unless its status is 4.
    const Case cases[] = {
        {"damaged at a base", 50, 2, unit, 1, true, true, true},
        {"whole", 100, 1, unit, 1, true, false, false},
        {"whole but under repair", 100, 4, unit, 1, true, false, true},
        {"the unit not needed", 50, 2, unit, 0, true, false, true},
        {"no unit", 50, 2, 999, 1, true, false, true},
        {"destroyed with a unit at a base", 10, 3, unit, 1, true, true, true},
        {"destroyed with a unit in space", 10, 3, unit, 1, false, false, false},
        {"a unit that is no item", 50, 2, 996, 1, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        define(c.unit_code);
        system().health = static_cast<int8_t>(c.health);
        system().status = c.status;
        // Just the unit's need is overwritten; the materials keep theirs of 2, 3 and 1, so the
        // materials column depends on health, status and place.
        system().component_damage[0] = c.unit_need;
        logistix_at_base = c.at_base ? 1 : 0;
        EXPECT_EQ(can_replace_unit(system()), c.replace);
        EXPECT_EQ(can_repair_with_materials(system()), c.materials);
    }
}

}  // namespace

namespace {

TEST(RepairMaterials, SixComponentsPageTheirFiveMaterialsAsFourAndOne)
{
    struct Case {
        int count;
        int page;
        int first;
        int last;
        bool paged;
    };
    // Component 0 is the unit, so materials start at 1 and a page holds four. Six components leave
    // 5 alone on the second page; five components fit on one page and need no paging.
    const Case cases[] = {{6, 0, 1, 4, true}, {6, 1, 5, 5, true}, {5, 0, 1, 4, false}, {2, 0, 1, 1, false}};
    for (const Case& c : cases) {
        const MaterialsShown shown = materials_shown(c.count, c.page);
        EXPECT_EQ(shown.first, c.first) << c.count << " page " << c.page;
        EXPECT_EQ(shown.last, c.last) << c.count << " page " << c.page;
        EXPECT_EQ(shown.paged, c.paged) << c.count << " page " << c.page;
    }
}

}  // namespace
