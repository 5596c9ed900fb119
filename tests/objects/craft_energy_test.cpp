/*
 * Runs a craft's energy pool and checks what its consumers end up with. Charging a meter files a
 * request, craft_energy_distribute() turns the requests into grants paid from the pool, and
 * update_craft_systems() does a whole frame with the refill from fuel, the shield reserve and the
 * gun charge. The tests take a slot from deployed(), overwrite the fields that a table row names
 * and compare the outcome with figures worked out for a frame of 33 ms.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/object_types.h"
#include "objects/craft_power.h"
#include "objects/craft_slots.h"
#include "objects/region_update.h"
#include "ship/gamer.h"
#include "tests/objects/craft_systems_fixture.h"

namespace {

using craft_kit::fighter_slot;
using craft_kit::shuttle_slot;

class CraftEnergyTest : public craft_kit::CraftSystemsTest {};

TEST_F(CraftEnergyTest, ThePoolGrantsInFullOrInEqualShares)
{
    struct pool_case {
        const char* what;
        int32_t energy;
        int32_t request_a;
        int32_t request_b;
        int32_t grant_a;
        int32_t grant_b;
        int32_t energy_left;
    };
    // In the short row the exact shares of 1000 would be 1500 x 1000 / 2000 = 750 and 250; each
    // grant is expected one unit lower, and the pool still ends at 0 rather than at 2.
    const pool_case cases[] = {
        {"short pool: fair shares, emptied", 1000, 1500, 500, 749, 249, 0},
        {"exactly enough", 2000, 1500, 500, 1500, 500, 0},
        {"more than enough", 5000, 1500, 500, 1500, 500, 3000},
        {"an empty pool grants nothing, never a debt", 0, 1500, 500, 0, 0, 0},
        {"no requests: the last grants stay", 1000, 0, 0, 7, 9, 1000},
    };
    for (const pool_case& c : cases) {
        craft_slot& craft = deployed(shuttle_slot);
        craft_control& control = craft;
        control.energy = c.energy;
        // The second value is an old grant. 7 and 9 must be overwritten in each row that asks for
        // energy, even by 0, and survive only where neither consumer asks.
        craft.consumers[1] = {c.request_a, 7, 0, 256, 0};
        craft.consumers[2] = {c.request_b, 9, 0, 256, 0};
        craft_energy_distribute(control);
        EXPECT_EQ(craft.consumers[1].grant, c.grant_a) << c.what;
        EXPECT_EQ(craft.consumers[2].grant, c.grant_b) << c.what;
        EXPECT_EQ(control.energy, c.energy_left) << c.what;
        // A request lasts for one distribution: it is back at 0 even when the pool was empty and
        // nothing was granted, so an unmet request has to be made again.
        EXPECT_EQ(craft.consumers[1].request, 0) << c.what;
        EXPECT_EQ(craft.consumers[2].request, 0) << c.what;
    }
}

TEST_F(CraftEnergyTest, ChargedAmountsBecomeRequestsAtTheConsumersRate)
{
    struct charge_case {
        const char* what;
        int consumer;
        int32_t scale;
        int32_t period_ms;
        int amount;
        int32_t request;
    };
    // The request is amount x 256 / scale, times 33 / period when there is a period: 100 x 256 /
    // 512 = 50, and 100 x 33 / 200 = 16.5, which is rounded up to 17. The rounding is done for
    // each charge, so two of them make 34 and not 33. A scale of 0 must be caught, as it cannot be
    // divided by.
    const charge_case cases[] = {
        {"at once", 3, 256, 0, 100, 100},
        {"half the units at scale 512", 3, 512, 0, 100, 50},
        {"spread over 200 ms, rounded up", 2, 256, 200, 100, 17},
        {"nothing asked", 3, 256, 0, 0, 0},
        {"a consumer without a scale takes nothing", 3, 0, 0, 100, 0},
        {"no such consumer", 5, 256, 0, 100, 0},
    };
    for (const charge_case& c : cases) {
        craft_slot& craft = deployed(shuttle_slot);
        if (c.consumer < consumer_count) {
            craft.consumers[c.consumer].scale = c.scale;
            craft.consumers[c.consumer].period_ms = c.period_ms;
        }
        craft.charge_meter(c.consumer, c.amount);
        craft.charge_meter(c.consumer, c.amount);
        const int32_t request = c.consumer < consumer_count ? craft.consumers[c.consumer].request : 0;
        EXPECT_EQ(request, 2 * c.request) << c.what << ": two charges add up";
    }

    craft_slot& craft = deployed(shuttle_slot);
    craft.charge_meter(3, INT_MAX);
    craft.charge_meter(3, INT_MAX);
    EXPECT_EQ(craft.consumers[3].request, INT_MAX) << "requests pile up to the largest count, never wrap";
}

TEST_F(CraftEnergyTest, TheEnginesRefillThePoolFromFuelUpToItsCap)
{
    struct refill_case {
        const char* what;
        uint8_t engine_on;
        int32_t energy;
        int32_t fuel;
        int32_t period_ms;
        int32_t scale;
        int32_t energy_after;
        int32_t fuel_after;
    };
    // The fast refill asks for 32767 x 33 / 10 = 108131 units. The pool stops at 32767, but the
    // fuel pays for all 108131.
    const refill_case cases[] = {
        // (32767 - 767) x 33 / 1000 = 1056 units a frame.
        {"a frame's refill", 1, 767, 150000000, 1000, 256, 1823, 149998944},
        {"engines off", 0, 767, 150000000, 1000, 256, 767, 150000000},
        {"fuel runs out", 1, 767, 100, 1000, 256, 867, 0},
        {"a fast refill stops at the cap", 1, 0, 150000000, 10, 256, 32767, 150000000 - 108131},
        {"a refill consumer without a period refills nothing", 1, 767, 150000000, 0, 256, 767, 150000000},
        {"a refill consumer without a scale refills nothing", 1, 767, 150000000, 1000, 0, 767, 150000000},
    };
    for (const refill_case& c : cases) {
        craft_slot& craft = deployed(shuttle_slot);
        craft_control& control = craft;
        craft.engine_on = c.engine_on;
        control.energy = c.energy;
        craft.fuel = c.fuel;
        craft.consumers[consumer_refill].period_ms = c.period_ms;
        craft.consumers[consumer_refill].scale = c.scale;
        update_craft_systems(&craft);
        EXPECT_EQ(control.energy, c.energy_after) << c.what;
        EXPECT_EQ(craft.fuel, c.fuel_after) << c.what;
        // The record keeps the fuel in whole millions, rounded down: 149998944 shows as 149.
        EXPECT_EQ(record_.record->shuttles[0].charge, c.fuel_after / 1000000) << c.what << ": the fuel gauge";
    }
}

TEST_F(CraftEnergyTest, TheShieldReserveFollowsTheSetting)
{
    struct shield_case {
        const char* what;
        int16_t setting;
        int32_t shield_max;
        int32_t reserve;
        int32_t reserve_after;
        int32_t shield_after;
    };
    // In the last row the reserve counts as 0, so 25000 is missing and 25000 x 33 / 200 = 4125 is
    // granted; (4125 + 4) / 5 = 825 is the new reserve. Counted from -500 it would come out lower.
    const shield_case cases[] = {
        // |0 - 10000| over 200 ms: 1650 granted, the reserve falls by (1650 + 4) / 5.
        {"setting 0 drains the reserve", 0, 100, 10000, 9670, 19},
        // The target is 50 x 50000 / 100 = 25000; 15000 missing: 2475 granted.
        {"a setting raises it", 50, 100, 10000, 10495, 21},
        {"no shields: the target is 0", 50, 0, 10000, 9670, 0},
        {"a negative reserve starts from 0", 50, 100, -500, (25000 * 33 / 200 + 4) / 5, 1},
    };
    for (const shield_case& c : cases) {
        craft_slot& craft = deployed(shuttle_slot);
        craft_control& control = craft;
        control.energy = craft_energy_most;
        craft.shield_setting = c.setting;
        craft.shield_max = c.shield_max;
        craft.shield_reserve = c.reserve;
        update_craft_systems(&craft);
        EXPECT_EQ(craft.shield_reserve, c.reserve_after) << c.what;
        EXPECT_EQ(craft.shield, c.shield_after) << c.what;
    }
}

TEST_F(CraftEnergyTest, TheGunChargesFromThePool)
{
    struct gun_case {
        const char* what;
        int32_t gun_charge;
        int32_t charge;
        int32_t charge_after;
    };
    const gun_case cases[] = {
        // 33 x 30000 x 100 / (1000 x 300) + 1 = 331 units, three charge points each.
        {"a frame's charge", 1000, 0, 993},
        {"held at full", 1000, 29500, 30000},
        {"gun charge 0 fills the charge at once", 0, 0, 30000},
        {"gun charge 0 when full asks for nothing", 0, 30000, 30000},
    };
    for (const gun_case& c : cases) {
        craft_slot& craft = deployed(fighter_slot);
        craft_control& control = craft;
        type_.gun_charge = c.gun_charge;
        control.energy = craft_energy_most;
        craft.weapon_charge = c.charge;
        update_craft_systems(&craft);
        EXPECT_EQ(craft.weapon_charge, c.charge_after) << c.what;
    }
}

TEST_F(CraftEnergyTest, TheCommandCraftGunChargeNeverWraps)
{
    craft_slot& craft = deployed(0);
    type_.gun_charge = 0;
    craft.weapon_charge = 100;
    update_craft_systems(&craft);
    EXPECT_EQ(craft.weapon_charge, craft_weapon_charge_full) << "gun charge 0 charges fully at once";

    // The same slot goes on with a new type value. The power term is 0 here, so only the + 1 of
    // the formula is left and 100 becomes 101.
    type_.gun_charge = 1000;
    craft.weapon_charge = 100;
    update_craft_systems(&craft);
    EXPECT_EQ(craft.weapon_charge, 101) << "no disruptor power: the bare +1";
}

TEST_F(CraftEnergyTest, OnlyADeployedSlotChanges)
{
    for (const uint8_t state : {uint8_t{0}, uint8_t{2}, uint8_t{4}}) {
        craft_slot& craft = deployed(fighter_slot);
        craft_control& control = craft;
        craft.deploy_state = state;
        craft.engine_on = 1;
        control.energy = 1000;
        // With 1000 in the pool this request would be met in full and cleared; that both numbers
        // stay shows that nothing was distributed.
        craft.consumers[3].request = 500;
        craft.weapon_charge = 0;
        update_craft_systems(&craft);
        EXPECT_EQ(control.energy, 1000) << int(state);
        EXPECT_EQ(craft.consumers[3].request, 500) << int(state);
        EXPECT_EQ(craft.weapon_charge, 0) << int(state);
    }
}

}  // namespace
