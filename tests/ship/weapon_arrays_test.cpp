// The command craft's turret arrays work by their power and health; spent missiles leave the
// player record's weapon slots of the vehicle that fired them empty or reloaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/weapon_records.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/weapon_arrays.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

// The three turret arrays' consumers at power positions 0-2, less what the class excludes.
const char* const arrays_test_primary_and_auxiliary =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        primary turret array, 10, 0;\n    }\n"
    "    POWER\n    {\n        secondary turret array, 10, 0;\n    }\n"
    "    POWER\n    {\n        auxiliary turret array, 10, 0;\n    }\n"
    "    SEXCLUDE\n    {\n        DV_SECONDARY_TURRET_ARRAY;\n    }\n}\n";
// Gives no POWER block and excludes all three arrays, so no array is fitted and the fallback of
// full efficiency can be tested.
const char* const arrays_test_no_array =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    SEXCLUDE\n    {\n        DV_PRIMARY_TURRET_ARRAY, DV_SECONDARY_TURRET_ARRAY, DV_AUXILIARY_TURRET_ARRAY;\n"
    "    }\n}\n";

// Serves both as the item number stored in a loadout and as the index into the cargo stores, so it
// must be valid for both.
constexpr int16_t arrays_test_item = 300;

class WeaponArraysTest : public testing::Test {
protected:
    void SetUp() override { slots_.craft_slots(); }

    // Runs before the kits are destroyed. It covers the slots that the tests pass to fired(); a
    // test firing another slot must add it here or its array leaks. The pointer and the count are
    // cleared together so that no count outlives its array.
    void TearDown() override
    {
        for (const int slot : {0, 1, 33}) {
            delete[] craft_slots[slot].missile_load;
            craft_slots[slot].missile_load = nullptr;
            craft_slots[slot].n_missile_kinds = 0;
        }
        asset_manager.parse("");
    }

    // Three missile kinds in the slot; kind 1 is spent.
    static void fired(int slot)
    {
        dynamic& craft = craft_slots[slot];
        // The leading 0 marks kind 1 as spent. A kind's index here is also its index in the
        // loadout, which is why the tests look at entry 1. The array is new on each call and an
        // earlier one is not freed, so call this once per slot in a test.
        craft.missile_load = new missile_entry[3]{{2, 1}, {0, 1}, {1, 1}};
        craft.n_missile_kinds = 3;
    }

    GAMER_CLASS& record() { return *kit_.record; }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
};

TEST_F(WeaponArraysTest, AnArrayWorksByItsPowerTimesItsHealth)
{
    test_support::command_first_asset_class(record(), arrays_test_primary_and_auxiliary);
    // The expected values fit power times health divided by 5: 5 * 100 / 5 = 100 for the primary
    // and 10 * 100 / 5 = 200 for the auxiliary. Position 2 is the auxiliary's even though the
    // secondary is excluded, because power positions follow the POWER blocks.
    record().powerAllocation[0] = 5;
    record().powerAllocation[2] = 10;
    record().systems[27].health = 100;
    record().systems[62].health = 100;
    EXPECT_EQ(cc_turret_efficiency(0), 100) << "the primary array";
    EXPECT_EQ(cc_turret_efficiency(1), 200) << "the auxiliary array, the secondary is not fitted";
    // Turrets are dealt round the fitted arrays only: with two fitted, turret 2 falls to 2 % 2 =
    // 0, the primary.
    EXPECT_EQ(cc_turret_efficiency(2), 100) << "counted round again";
    record().systems[27].health = 50;
    EXPECT_EQ(cc_turret_efficiency(0), 50);
    record().powerAllocation[0] = 0;
    EXPECT_EQ(cc_turret_efficiency(0), 0) << "an array without power does not fire";

    // With no fitted array there is nothing to count round, so a high turret number must give the
    // same result as turret 0.
    test_support::command_first_asset_class(record(), arrays_test_no_array);
    EXPECT_EQ(cc_turret_efficiency(0), 100) << "without any array every turret works fully";
    EXPECT_EQ(cc_turret_efficiency(5), 100);
}

TEST_F(WeaponArraysTest, ASpentMissileEmptiesItsSlotInTheVehiclesLoadout)
{
    for (const int slot : {1, 33}) {
        SCOPED_TRACE(slot);
        // Craft slot 1 answers to the record's first fighter and slot 33 to its first vehicle.
        int16_t* const loadout = slot == 1 ? record().fighters[0].loadout : record().vehicles[0].loadout;
        // Every entry starts filled, so an emptied entry can only come from the call under test.
        std::fill(loadout, loadout + craft_loadout_size, arrays_test_item);
        fired(slot);
        craft_empty_weapon_slots(slot);
        EXPECT_EQ(loadout[0], arrays_test_item);
        EXPECT_EQ(loadout[1], no_item);
        EXPECT_EQ(loadout[2], arrays_test_item);
    }
}

TEST_F(WeaponArraysTest, TheCommandCraftsSpentMountIsReloadedFromTheStores)
{
    std::fill(std::begin(record().weaponLoad), std::end(record().weaponLoad), arrays_test_item);
    fired(0);
    craft_empty_weapon_slots(0);
    EXPECT_EQ(record().weaponLoad[1], no_item) << "no combat officer aboard to reload it";

    kit_.place<COMBAT_OFFICER_CLASS>(5, 5, ASSIGN_ON_STATION, -1);
    // The first call emptied this mount, so it is filled again. The slot's missile list still has
    // kind 1 spent, so fired() is not repeated.
    record().weaponLoad[1] = arrays_test_item;
    // Two in the stores tell the cases apart: one reload leaves 1, while a second would leave 0.
    record().cargo[arrays_test_item] = 2;
    craft_empty_weapon_slots(0);
    EXPECT_EQ(record().weaponLoad[0], arrays_test_item);
    EXPECT_EQ(record().weaponLoad[1], arrays_test_item);
    EXPECT_EQ(record().weaponLoad[2], arrays_test_item);
    EXPECT_EQ(record().cargo[arrays_test_item], 1) << "only the spent mount takes one from the stores";
}

}  // namespace
