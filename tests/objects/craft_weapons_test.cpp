// Weapon slots, power and gun queries on the player's vehicles: which item a slot holds, what a
// lock record selects, whether any weapon is left, whether a consumer gets its power, and the
// ion disruptor's charge.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "objects/craft_weapons.h"
#include "objects/dynamic.h"
#include "objects/weapon_records.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

// Each number is the first slot of its kind, which is why the tests fill entry 0 of the record's
// fighters, shuttles and vehicles.
constexpr int weapons_test_fighter = 1;
constexpr int weapons_test_shuttle = 17;
constexpr int weapons_test_atv = 33;
constexpr int weapons_test_warship = 3;  // the fighter type, a warship
// Object types: 1 the probe type that items 196-198 launch, 2 a round that waits for its recharge.
constexpr int16_t weapons_test_probe_type = 1;
// Type numbers are positions in the list SetUp passes to objects.types(), so reordering that list
// changes what these constants mean.
constexpr int16_t weapons_test_round_type = 2;
constexpr int weapons_test_guided_item = 196;
constexpr int weapons_test_engine = 3;  // the engine consumer, at position 0 of the class's list

// Starts each test with a command craft that has two power consumers and a reactor output of 100,
// and with the weapon loads used here emptied. A test then fills just the entries it is about, so
// whatever else it reads there is no_item.
class CraftWeaponsTest : public testing::Test {
protected:
    void SetUp() override
    {
        object_type_source probe = test_support::object_type("PROBE.3D", OBJTYPE_PROBE);
        probe.type_flags = 0x400 | 0x1000;
        object_type_source round = test_support::object_type("ROUND.3D", OBJTYPE_WEAPON);
        round.type_flags = 0x20000;
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO), probe, round,
                       test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER)});
        objects.craft_slots();
        // Each entry: the consumer's name, its maximum, its minimum.
        test_support::command_first_asset_class(
            record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                    "    POWER\n    {\n        engine, 40, 20;\n    }\n"
                    "    POWER\n    {\n        weapon systems, 60, 0;\n    }\n}\n");
        record.reactorOutput = 100;
        for (int16_t& item : record.weaponLoad)
            item = no_item;
        for (int16_t& item : record.mineLoad)
            item = no_item;
        for (int16_t& item : record.fighters[0].loadout)
            item = no_item;
        for (int16_t& item : record.vehicles[0].loadout)
            item = no_item;
        player_craft = &craft_slots[0];
    }

    void TearDown() override
    {
        // The pointer is global and outlives the fixture, so it must not keep its value for the
        // next test.
        player_craft = nullptr;
        asset_manager.parse("");
    }

    static craft_slot& slot(int n) { return craft_slots[n]; }

    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    // Members are initialised in declaration order, so this reference has to stay below kit, whose
    // record it binds to.
    GAMER_CLASS& record = *kit.record;
};

TEST_F(CraftWeaponsTest, SlotsReadTheVehiclesRecords)
{
    record.weaponLoad[3] = 300;
    record.mineLoad[5] = 288;
    record.fighters[0].loadout[4] = 310;
    record.vehicles[0].loadout[9] = 320;
    struct Case {
        int vehicle;
        int weapon_slot;
        int item;
        int item_or_none;
    };
    // The command craft's launchers follow its hardpoints in the numbering: slot 25 reads
    // mineLoad[25 - 20], which is entry 5. weapon_item() tells an empty slot, no_item, from one
    // the vehicle does not have, -1; weapon_item_or_none() turns both into no_item. The ground
    // vehicle's loadout ends at slot 9, so 10 already gives -1.
    const Case cases[] = {
        {0, 3, 300, 300},
        {0, 25, 288, 288},       // launcher 5
        {0, 4, no_item, no_item},
        {0, 30, -1, no_item},    // past the launchers
        {0, -1, -1, no_item},
        {weapons_test_fighter, 4, 310, 310},
        {weapons_test_fighter, 25, -1, no_item},
        {weapons_test_atv, 9, 320, 320},
        {weapons_test_atv, 10, -1, no_item},
        {weapons_test_shuttle, 0, -1, no_item},  // carries no weapons of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) + " slot " + std::to_string(c.weapon_slot));
        EXPECT_EQ(slot(c.vehicle).weapon_item(c.weapon_slot), c.item);
        EXPECT_EQ(slot(c.vehicle).weapon_item_or_none(c.weapon_slot), c.item_or_none);
    }
}

TEST_F(CraftWeaponsTest, LockRecordsSelectASlotAndItsKind)
{
    record.weaponLoad[5] = 300;
    record.mineLoad[2] = 288;
    record.fighters[0].loadout[1] = 310;
    struct Case {
        int vehicle;
        int lock_index;
        uint8_t weapon_slot;  // written into that record
        int item;
        int kind;
    };
    // The kind is 4 for a hardpoint or loadout weapon, 8 for a launcher and 0 when nothing valid
    // is selected. Slot 29 holds no mine and still reads 8, so a launcher's kind follows from the
    // slot number and not from its content.
    const Case cases[] = {
        {0, 0, 255, no_item, 0},   // nothing selected
        {0, 1, 5, 300, 4},
        {0, 8, 22, 288, 8},        // launcher 2, in the last record
        {0, 3, 29, no_item, 8},    // an empty launcher
        {0, 2, 30, no_item, 0},
        {0, 9, 5, no_item, 0},     // the command craft has nine records
        {weapons_test_fighter, 0, 1, 310, 4},
        {weapons_test_fighter, 0, 12, no_item, 0},
        {weapons_test_fighter, 1, 1, no_item, 0},  // other craft have one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.vehicle) + " record " + std::to_string(c.lock_index));
        craft_slot& vehicle = slot(c.vehicle);
        // The loop stays within the records the vehicle owns. For record 9 of the command craft or
        // record 1 of a fighter nothing is written, and the queries themselves must turn the index
        // down. The other records are set to 255 so that no selection from an earlier row remains.
        const int records = c.vehicle == 0 ? mtd_states_command_craft : 1;
        for (int i = 0; i < records; ++i)
            vehicle.mtd_states[i].weapon_slot = i == c.lock_index ? c.weapon_slot : 255;
        EXPECT_EQ(vehicle.selected_weapon_item(c.lock_index), c.item);
        EXPECT_EQ(vehicle.weapon_slot_kind(c.lock_index), c.kind);
    }
}

TEST_F(CraftWeaponsTest, ClearingEmptiesTheSelectedSlotOnly)
{
    // Without a combat officer on station nothing is reloaded from the stores.
    record.cargo[300] = 5;
    record.weaponLoad[5] = 300;
    // Slot 6 holds the same item as slot 5, and the fighter's loadout is paired the same way, so
    // clearing by item instead of by slot would empty the neighbour too.
    record.weaponLoad[6] = 300;
    record.mineLoad[2] = 288;
    record.fighters[0].loadout[1] = 310;
    record.fighters[0].loadout[2] = 310;
    slot(0).mtd_states[1].weapon_slot = 5;
    // Slot 22 is launcher 2, so clearing through this record must empty mineLoad[2].
    slot(0).mtd_states[2].weapon_slot = 22;
    slot(weapons_test_fighter).mtd_states[0].weapon_slot = 1;

    slot(0).clear_weapon_slot(1);
    slot(0).clear_weapon_slot(2);
    slot(0).clear_weapon_slot(0);  // no selection
    slot(weapons_test_fighter).clear_weapon_slot(0);

    EXPECT_EQ(record.weaponLoad[5], no_item);
    EXPECT_EQ(record.weaponLoad[6], 300);
    EXPECT_EQ(record.cargo[300], 5);
    EXPECT_EQ(record.mineLoad[2], no_item);
    EXPECT_EQ(record.fighters[0].loadout[1], no_item);
    EXPECT_EQ(record.fighters[0].loadout[2], 310);
}

TEST_F(CraftWeaponsTest, GuidedHardpointsLeaveTheCockpitEmpty)
{
    struct Case {
        const char* name;
        int vehicle;
        int hardpoint_item;
        int mine;
        int loadout_item;
        bool hardpoints;
        bool launchers;
        bool empty;
    };
    // The two flags matter for the command craft alone, where a guided item such as 196 does not
    // count as a weapon. A fighter answers from its own loadout whatever the flags say: it reads
    // loaded with both off, and empty with both on while the command craft's stores are full. The
    // shuttle reads empty even with all three stores filled.
    const Case cases[] = {
        {"only guided hardpoints", 0, weapons_test_guided_item, no_item, no_item, true, false, true},
        {"an unguided hardpoint", 0, 300, no_item, no_item, true, false, false},
        {"hardpoints not asked", 0, 300, no_item, no_item, false, true, true},
        {"a mine in a launcher", 0, no_item, 288, no_item, false, true, false},
        {"launchers not asked", 0, no_item, 288, no_item, true, false, true},
        {"a loaded fighter", weapons_test_fighter, no_item, no_item, 310, false, false, false},
        {"an empty fighter", weapons_test_fighter, 300, 288, no_item, true, true, true},
        {"a shuttle", weapons_test_shuttle, 300, 288, 310, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one record, so each row writes all three places and inherits nothing from
        // the row before.
        record.weaponLoad[7] = static_cast<int16_t>(c.hardpoint_item);
        record.mineLoad[4] = static_cast<int16_t>(c.mine);
        record.fighters[0].loadout[6] = static_cast<int16_t>(c.loadout_item);
        EXPECT_EQ(slot(c.vehicle).weapons_empty(c.hardpoints, c.launchers), c.empty);
    }
}

TEST_F(CraftWeaponsTest, HardpointTwentyNeedsBothPairedItems)
{
    record.weaponLoad[19] = 300;
    struct Case {
        int device;
        int partner;
        int hardpoint;
        int item;
    };
    // Hardpoint 20 is not read from weaponLoad. It yields item 438 when the stores hold both 438
    // and 439, and no_item when either is absent. Hardpoint 19 is an ordinary entry, while 21 and
    // -1 lie outside the range and give no_item.
    const Case cases[] = {
        {1, 1, 20, 438}, {1, 0, 20, no_item}, {0, 1, 20, no_item},
        {1, 1, 19, 300}, {1, 1, 21, no_item}, {1, 1, -1, no_item},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hardpoint " + std::to_string(c.hardpoint) + " stores " + std::to_string(c.device) + "/" +
                     std::to_string(c.partner));
        record.cargo[438] = static_cast<int16_t>(c.device);
        record.cargo[439] = static_cast<int16_t>(c.partner);
        EXPECT_EQ(hardpoint_item(c.hardpoint), c.item);
    }
}

TEST_F(CraftWeaponsTest, CommandCraftRaisesItsAllocationOnlyWhenFreePowerCoversIt)
{
    struct Case {
        const char* name;
        bool reactor_on;
        int engine;   // allocation before
        int weapons;  // allocation of the other consumer, which sets the free power
        int level;
        bool available;
        int engine_after;
    };
    // Free power is the reactor's 100 less both allocations. Raising the engine from 20 to 30
    // takes 10: with weapons at 0 there are 80 free and it succeeds, with weapons at 75 only 5 are
    // free and the engine stays at 20. With the reactor off even an allocation of 30 does not
    // cover a level of 10.
    const Case cases[] = {
        {"already allocated above", true, 30, 0, 25, true, 30},
        {"already allocated at", true, 30, 0, 30, true, 30},
        {"raised by what is missing", true, 20, 0, 30, true, 30},
        {"too little free power", true, 20, 75, 30, false, 20},
        {"reactor off", false, 30, 0, 10, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slot(0).reactor_on = c.reactor_on ? 1 : 0;
        record.powerAllocation[0] = static_cast<int16_t>(c.engine);
        record.powerAllocation[1] = static_cast<int16_t>(c.weapons);
        // This query has a side effect, since a successful call may raise the consumer's stored
        // allocation. The checks below therefore read both allocations back; the other consumer
        // must never lose power to it.
        EXPECT_EQ(slot(0).power_available(weapons_test_engine, c.level), c.available);
        EXPECT_EQ(record.powerAt(0), c.engine_after);
        EXPECT_EQ(record.powerAt(1), c.weapons);
    }
}

TEST_F(CraftWeaponsTest, OtherVehiclesRunOnTheirEnginesOrTheirReserve)
{
    struct Case {
        const char* name;
        bool engine_on;
        int16_t reserve;
        int consumer;
        int level;
        bool available;
    };
    // A running engine is enough by itself. With it off the reserve has to cover the level: 15000
    // carries level 2 but not level 3, and 100 does not even carry level 1.
    const Case cases[] = {
        {"engine on", true, 100, 4, 5, true},
        {"the reset reserve", false, 100, 1, 1, false},
        {"a large reserve", false, 15000, 1, 2, true},
        {"the reserve just short", false, 15000, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        craft_slot& fighter = slot(weapons_test_fighter);
        fighter.engine_on = c.engine_on ? 1 : 0;
        fighter.system_level_b = c.reserve;
        EXPECT_EQ(fighter.power_available(c.consumer, c.level), c.available);
    }
    // The fighter keeps the last row's state here, engine off and a reserve of 15000.
    player_craft = nullptr;
    EXPECT_TRUE(slot(weapons_test_fighter).power_available(1, 1)) << "no player craft";
}

TEST_F(CraftWeaponsTest, IonDisruptorCostNeedsLevelChargeAndARestedGun)
{
    craft_slot& fighter = slot(weapons_test_fighter);
    // With the engine on there is power, so the rows below turn on level, charge and gun alone.
    fighter.engine_on = 1;
    gun first;
    first.ammo = weapons_test_round_type;
    // The slot is global but the gun is a local, so the pointer must be taken back before the test
    // returns.
    fighter.guns = &first;
    struct Case {
        int8_t level;
        int32_t charge;
        int32_t recharge;
        int16_t ammo;
        int cost;
    };
    // The result is the charge a shot costs, or 0 when no shot is possible. Level 1 costs 16500
    // and level 10 costs 30000; a charge equal to the cost is enough, and 16499 is one short. A
    // remaining recharge of 200 blocks the shot only when the loaded round is of the type that
    // waits for it.
    const Case cases[] = {
        {10, 30000, 0, weapons_test_round_type, 30000},
        {1, 16500, 0, weapons_test_round_type, 16500},
        {1, 16499, 0, weapons_test_round_type, 0},
        {0, 30000, 0, weapons_test_round_type, 0},
        {1, 30000, 200, weapons_test_round_type, 0},   // the gun still recharges
        {1, 30000, 200, weapons_test_probe_type, 16500},  // a round that does not wait
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " charge " + std::to_string(c.charge));
        fighter.iod_level = c.level;
        fighter.weapon_charge = c.charge;
        first.recharge = c.recharge;
        first.ammo = c.ammo;
        EXPECT_EQ(fighter.iod_charge_cost(), c.cost);
    }
    // The charge is still 30000 from the last row and the recharge is cleared below, which leaves
    // power as the one thing missing.
    fighter.engine_on = 0;
    fighter.iod_level = 1;
    first.recharge = 0;
    EXPECT_EQ(fighter.iod_charge_cost(), 0) << "without power";
    fighter.guns = nullptr;
}

TEST_F(CraftWeaponsTest, GunHealthReadsEachKindsGunSystems)
{
    // The command craft's reading combines two systems: (40 + 81) / 2 is 60.5, which whole-number
    // division cuts to the expected 60. The fighter's comes straight from its system 2. Shuttle
    // and ground vehicle systems get nonzero health so that their expected 0 cannot come from an
    // empty record.
    record.systems[12].health = 40;
    record.systems[13].health = 81;
    record.fighters[0].systems[2].health = 55;
    record.shuttles[0].systems[8].health = 66;
    record.vehicles[0].systems[11].health = 30;
    record.vehicles[0].systems[4].health = 91;
    struct Case {
        int vehicle;
        int health;
    };
    // Shuttles and ground vehicles never fire a primary weapon, so their guns read 0.
    const Case cases[] = {
        {0, 60}, {weapons_test_fighter, 55}, {weapons_test_shuttle, 0}, {weapons_test_atv, 0}, {49, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.vehicle));
        craft_slot& vehicle = slot(c.vehicle);
        // Type, status and integrity together put the craft in a state where it may fire.
        // Integrity alone is then lowered to 49, and that must bring the reading to 0 whatever the
        // health of the gun systems.
        vehicle.objdef_index = weapons_test_warship;
        vehicle.status = STATUS_ACTIVE;
        vehicle.integrity = 100;
        EXPECT_EQ(vehicle.gun_health(), c.health);
        vehicle.integrity = 49;
        EXPECT_EQ(vehicle.gun_health(), 0) << "a craft that may not fire";
        // The slots outlive this test, so the type goes back to entry 0 of the list.
        vehicle.objdef_index = 0;
    }
}

}  // namespace
