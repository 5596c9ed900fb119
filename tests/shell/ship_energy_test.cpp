// The command craft's energy books each frame and the twelve-second tick's post-tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>


#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "shell/elapse_tick.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Engine, shield control, cloaking system and tractor beam in positions 0-3.
const char* const energy_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        engine, 10, 0;\n    }\n"
    "    POWER\n    {\n        shield control, 10, 0;\n    }\n"
    "    POWER\n    {\n        cloaking system, 10, 0;\n    }\n"
    "    POWER\n    {\n        tractor beam, 10, 0;\n    }\n}\n";

// Slot 0 holds the command craft, with 10 power on each of four systems. The energy tests run with
// a frame of 20 ms, so their expected numbers follow from frame_ms and the fields each one sets.
class ShipEnergyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The slots must exist before their controls are made and before ship() is used. TearDown
        // releases them in the reverse order.
        craft_slots_construct();
        craft_slots_init_controls();
        test_support::command_first_asset_class(record_, energy_test_assets);
        // The indices follow the POWER blocks of energy_test_assets, so entry 0 is the engine,
        // whose 10 gives the fuel draw worked out below.
        record_.powerAllocation[0] = 10;
        record_.powerAllocation[1] = 10;
        record_.powerAllocation[2] = 10;
        record_.powerAllocation[3] = 10;
        record_.systems[20].health = 100;
        record_.systems[64].health = 100;
        gamer = &record_;
        frame_ms = 20;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        gamer = nullptr;
        // This must come before the slots are destroyed, since ship() refers into them. Deleting
        // null does nothing, so tests that never build a missile list pass through here too.
        delete[] ship().missile_load;
        ship().missile_load = nullptr;
        craft_slots_free_controls();
        craft_slots_destroy();
        asset_manager.parse("");
    }

    craft_slot& ship() const { return craft_slots[0]; }

    GAMER_CLASS record_;
};

TEST_F(ShipEnergyTest, CloakingHeatsTheReactorUpToItsLimitAndCoolingBringsItDown)
{
    // Cloak time of 100000 ms outlasts the three 20 ms frames. Each frame adds its 20 to the heat,
    // and 479990 + 20 would be 480010, so the limit cuts it to 480000.
    ship().cloak = 2;
    ship().cloak_time_ms = 100000;
    const struct {
        int32_t heat;
        int32_t after;
    } cases[] = {{299990, 300010}, {479990, 480000}, {480000, 480000}};
    for (const auto& c : cases) {
        ship().reactor_heat = c.heat;
        ship_energy_bookkeeping();
        EXPECT_EQ(ship().reactor_heat, c.after) << c.heat;
    }
    // With the cloak off the heat falls instead. In whole numbers 4000 / 300 is 13, and the added
    // 1 makes 14.
    ship().cloak = 0;
    ship().reactor_heat = 1000;
    ship_energy_bookkeeping();
    // 2 x 20 ms x health 100 / 300 + 1.
    EXPECT_EQ(ship().reactor_heat, 1000 - 14);
}

TEST_F(ShipEnergyTest, CloakTimeRunsOutIntoAnItemOrDropsTheCloak)
{
    // A 20 ms frame takes the 10 ms left to -10. The item's 6000 is added to that shortfall,
    // giving 5990, and the item is used up.
    ship().cloak = 2;
    ship().cloak_time_ms = 10;
    record_.cargo[58] = 1;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().cloak_time_ms, 10 - 20 + 6000) << "an item adds the time of a cloak that is not ready";
    EXPECT_EQ(record_.cargo[58], 0);
    EXPECT_EQ(ship().cloak, 2);

    // The only item went in the call before, so the same shortfall now ends the cloak.
    ship().cloak_time_ms = 10;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().cloak, 0) << "the cloak is dropped";
}

TEST_F(ShipEnergyTest, ShieldsDrainTheirPowerAndFallBackOnCells)
{
    ship().shield_setting = 100;
    ship().shield_reserve = 50000;
    ship().shield_power = 1000;
    ship_energy_bookkeeping();
    // 50000 x 20 / 1000000 + 1.
    EXPECT_EQ(ship().shield_power, 1000 - 2);

    // One unit cannot cover the drain of 2. The cell sets the power to 5000 flat and the shortfall
    // is not carried over, unlike the cloak time and the fuel.
    ship().shield_power = 1;
    record_.cargo[67] = 1;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().shield_power, 5000);
    EXPECT_EQ(record_.cargo[67], 0);
    EXPECT_EQ(ship().shield_setting, 100) << "the shields stay up";
}

TEST_F(ShipEnergyTest, FuelDrawnOverZeroEfficienciesNeverDividesByZero)
{
    ship().reactor_on = 1;
    ship().fuel = 100000;
    // A level of 0 counts as 1, so each of the two books takes the full 20 x 20 = 400 and the fuel
    // ends at 99200.
    ship().system_level_a = 0;
    ship().system_level_b = 0;
    ship_energy_bookkeeping();
    // Engine power 10 draws 20 per ms on each of the two books at the least efficiency 1.
    EXPECT_EQ(ship().fuel, 100000 - 2 * 20 * 20);

    // Two different levels show that each book divides by its own: 400 / 200 = 2 and 400 / 100 =
    // 4, leaving 99994.
    ship().system_level_a = 200;
    ship().system_level_b = 100;
    ship().fuel = 100000;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().fuel, 100000 - 20 * 20 / 200 - 20 * 20 / 100);
}

TEST_F(ShipEnergyTest, EmptyFuelTakesAnItemOrStopsTheShip)
{
    // The item's 10000 is added to the deficit, which gives 9999.
    ship().fuel = -1;
    record_.cargo[71] = 1;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().fuel, 10000 - 1);

    // With the item spent, the deficit is cleared to 0 and both the reactor and the engine are
    // switched off.
    ship().fuel = -1;
    ship().reactor_on = 1;
    ship().engine_on = 1;
    ship_energy_bookkeeping();
    EXPECT_EQ(ship().fuel, 0);
    EXPECT_EQ(ship().reactor_on, 0);
    EXPECT_EQ(ship().engine_on, 0);
}

TEST_F(ShipEnergyTest, ThePostTickSetsTheEfficienciesHullAndShieldFromTheUpgrades)
{
    objdef type{};
    type.hull_max = 1000;
    type.shield_max = 800;
    ship().objdef = &type;
    ship().deploy_state = 1;
    dynamic craft;
    player_craft = &craft;
    record_.upgradeLevel[0] = 1;
    record_.upgradeLevel[1] = 2;
    record_.upgradeLevel[2] = 2;
    record_.upgradeLevel[3] = 4;
    record_.systems[52].health = 90;
    record_.systems[63].health = 40;
    // No weapon is loaded, yet the rebuilt list still has 20 entries, because it is sized by
    // hardpoints and not by what they carry.
    std::fill(std::begin(record_.weaponLoad), std::end(record_.weaponLoad), static_cast<int16_t>(no_item));
    elapse_post_tick();
    EXPECT_EQ(ship().system_level_a, 290);
    EXPECT_EQ(ship().hull_max, 2000);
    EXPECT_EQ(ship().hull, 2000) << "a new hull is whole";
    EXPECT_EQ(ship().shield_max, 5000);
    EXPECT_EQ(ship().shield, 5000);
    EXPECT_EQ(ship().n_missile_kinds, 20) << "the missile list is rebuilt, one entry a hardpoint";
    EXPECT_EQ(ship().missile_capacity, 10);
    // The craft is a local of this test, so the global pointer must be dropped before it goes out
    // of scope.
    player_craft = nullptr;
}

class PilotWatchTest : public testing::Test {
protected:
    void SetUp() override
    {
        craft_slots_construct();
        craft_slots_init_controls();
        gamer = kit_.record.get();
        fighter().deploy_state = 1;
        fighter().pilot_report_level = 52;
    }

    void TearDown() override
    {
        gamer = nullptr;
        craft_slots_free_controls();
        craft_slots_destroy();
    }

    // Fighter 2 flies from slot 3.
    craft_slot& fighter() const { return craft_slots[3]; }

    test_support::CrewRecordKit kit_;
};

TEST_F(PilotWatchTest, AHurtPilotIsReportedOnceHeFallsFivePointsBelowTheLastReport)
{
    ALTER_EGO_CLASS& player = kit_.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_FC_PILOT + 2), 61);
    const struct {
        // The cases share one fighter, so their order matters. 50 is only 2 below 52, 47 is
        // exactly 5 below and becomes the new level, 45 is 2 below that, 42 is 5 below again, and
        // a recovery to 60 does not raise the level.
        int8_t health;
        int16_t level_after;
    } cases[] = {{50, 52}, {47, 47}, {45, 47}, {42, 42}, {60, 42}};
    for (const auto& c : cases) {
        player.setHealth(c.health);
        watch_fighter_pilots();
        EXPECT_EQ(fighter().pilot_report_level, c.level_after) << int{c.health};
    }
}

TEST_F(PilotWatchTest, AFighterWithoutItsPilotAboardHolds)
{
    // Nobody is placed in the kit's record here, so the fighter has no pilot and a single call
    // turns its patrol into a hold.
    fighter().order = ORDER_PATROL;
    watch_fighter_pilots();
    EXPECT_EQ(fighter().order, ORDER_HOLD);
}

}  // namespace
