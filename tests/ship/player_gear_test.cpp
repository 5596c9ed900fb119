/*
 * Applies gear profiles from a one-career table to the person in crew position 0 and checks the
 * inventory, the labels offered and the ship's cargo. The functions under test work on globals:
 * the gear table, the record pointer, the item table and the chosen gear. The fixture therefore
 * fills these before each test and restores or clears them afterwards. A test picks a profile
 * index or a form career first and then applies it, with or without the fuel step that changes the
 * cargo.
 */
#include "ship/player_gear.h"

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int gear_reactor_fuel = 71;
constexpr int gear_cloak_fuel = 58;
constexpr int gear_shield_fuel = 67;
constexpr int gear_contraband = 30;

class PlayerGearTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The table is shared by the whole program, so a copy is kept here and put back in
        // TearDown for tests that run later.
        kept_gear_ = fp_gear_table;
        GearCareer marine{};
        std::strcpy(marine.career, "Mobile Infantry Marine");
        GearProfile first{};
        // The third value is the count and the last the item id: this entry gives three of item
        // 10.
        first.standard = {GearItem{"RIFLE", 0, 3, 0, 10}};
        GearProfile second{};
        second.primary = {GearItem{"PISTOL", 0, 1, 0, 11}};
        marine.profiles = {first, second};
        fp_gear_table = {marine};

        record_->crew[0] = std::make_unique<EMPTY_OFFICER_CLASS>();
        gamer = record_.get();
        items_.assign(item_def_count, ItemDef{});
        for (const int fuel : {gear_reactor_fuel, gear_cloak_fuel, gear_shield_fuel})
            items_[static_cast<size_t>(fuel)].cargo_bay = 5;
        items_[gear_contraband].cargo_bay = 5;
        item_defs = items_.data();
        player_gear = {};
    }

    void TearDown() override
    {
        fp_gear_table = kept_gear_;
        gamer = nullptr;
        // The pointer leads into items_, which is destroyed with the fixture, so it must not
        // outlive the test.
        item_defs = nullptr;
        asset_manager.parse("");
        player_gear = {};
    }

    // The record commands a class with the FUEL lines given and item 30 excluded.
    void command_asset(const char* fuel_lines)
    {
        const std::string text = std::string("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n") +
                                 fuel_lines + "    IEXCLUDE { 30 }\n}\n";
        asset_manager.parse(text.c_str());
        // The model name is what ties the record to the class parsed above, so it has to match the
        // ASSET line.
        std::snprintf(record_->assetModel, sizeof record_->assetModel, "SHIP.3D");
    }

    int16_t carried(int item) const { return record_->crew[0]->inventory[item]; }

    std::vector<GearCareer> kept_gear_;
    std::vector<ItemDef> items_;
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
};

TEST_F(PlayerGearTest, TheChosenProfileReplacesTheWholeInventoryAndAnIndexPastTheProfilesTakesTheFirst)
{
    // Item 200 is in neither profile, so only clearing the whole inventory can bring it to 0.
    record_->crew[0]->inventory[200] = 4;
    player_gear.index = 1;
    EXPECT_EQ(player_gear_apply(3, false), 0);
    EXPECT_EQ(carried(200), 0);
    EXPECT_EQ(carried(11), 1);
    ASSERT_EQ(player_gear.labels.size(), 2u);

    // Two profiles make 0 and 1 the valid indexes; 7 falls back to the first, with its three of
    // item 10.
    player_gear.index = 7;
    player_gear_apply(3, false);
    EXPECT_EQ(carried(10), 3);
    EXPECT_EQ(carried(11), 0);

    // A career FPGear.ini does not list leaves the inventory empty and offers nothing.
    player_gear_apply(0, false);
    EXPECT_EQ(carried(10), 0);
    EXPECT_TRUE(player_gear.labels.empty());
    EXPECT_EQ(player_gear.career, nullptr);
}

TEST_F(PlayerGearTest, TheFormsCareerIsUsedForMinusOneAndNothingIsOfferedWithoutOne)
{
    build_gear_labels(-1);
    EXPECT_EQ(player_gear.career, nullptr);
    // The table spells the career in mixed case, so this match also shows that case is ignored.
    player_gear.form_career = "MOBILE INFANTRY MARINE";
    build_gear_labels(-1);
    ASSERT_NE(player_gear.career, nullptr);
    EXPECT_EQ(player_gear.labels.size(), 2u);
}

TEST_F(PlayerGearTest, WithFuelTheAssetsFuelStocksAreSetAndExcludedItemsLeaveTheCargo)
{
    command_asset("    FUEL { reactor, 30, 1 }\n    FUEL { shield, 0, 1 }\n");
    // Stocks start above 0 so that a stock set to 0 can be told from one left alone.
    record_->cargo[gear_cloak_fuel] = 9;
    record_->cargo[gear_shield_fuel] = 9;
    record_->cargo[gear_contraband] = 5;

    player_gear_apply(3, false);
    EXPECT_EQ(record_->cargo[gear_reactor_fuel], 0) << "without fuel the cargo is not touched";
    EXPECT_EQ(record_->cargo[gear_contraband], 5);

    player_gear_apply(3, true);
    EXPECT_EQ(record_->cargo[gear_reactor_fuel], 30);
    EXPECT_EQ(record_->cargo[gear_shield_fuel], 0) << "an amount of 0 empties the stock";
    EXPECT_EQ(record_->cargo[gear_cloak_fuel], 9) << "no cloak FUEL line leaves its stock";
    EXPECT_EQ(record_->cargo[gear_contraband], 0);
}

}  // namespace
