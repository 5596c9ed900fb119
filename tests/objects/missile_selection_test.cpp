// The missile weapon selection: stepping through the kinds the craft carries with no selection at
// both ends, the ground vehicle's reload from its stock, and selecting an item by code.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/missile_selection.h"
#include "objects/target_picks.h"
#include "objects/weapon_records.h"
#include "objects/weapon_selection.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace {

// These are indexes into craft_slots. Slot 1 works on the loadout of record.fighters[0], slot 33
// on that of record.vehicles[0].
constexpr int missiles_test_fighter = 1;
constexpr int missiles_test_atv = 33;
constexpr int16_t missiles_test_a = 262;
constexpr int16_t missiles_test_b = 270;

class MissileSelectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        // The player's class lacks no system: with the command craft stowed the vehicles go by it,
        // so their missile systems are fitted.
        test_support::command_first_asset_class(record, "CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n}\n");
        // All the loadouts used here start empty, so the expected slot numbers follow only from
        // the missiles a test puts in itself.
        for (int16_t& item : record.weaponLoad)
            item = no_item;
        for (int16_t& item : record.fighters[0].loadout)
            item = no_item;
        for (int16_t& item : record.vehicles[0].loadout)
            item = no_item;
        fly(missiles_test_fighter);
    }

    void TearDown() override
    {
        // craft_slots outlives the fixture, and fly() may have left either slot pointing at
        // launcher, which is a member of it.
        craft_slots[missiles_test_fighter].tubes = nullptr;
        craft_slots[missiles_test_atv].tubes = nullptr;
        player_craft = nullptr;
        asset_manager.parse("");
    }

    // The selection calls take no craft as an argument and work on player_craft, so a test picks
    // the craft here, together with a launcher for its tubes.
    void fly(int slot)
    {
        craft_slots[slot].tubes = &launcher;
        player_craft = &craft_slots[slot];
    }

    // Read as a signed byte, so that no selection comes out as -1. Only the fighter's slot is
    // looked at; the ground vehicle's test reads its own.
    static int selected_slot() { return static_cast<int8_t>(craft_slots[missiles_test_fighter].mtd_states[0].weapon_slot); }

    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    // Bound through kit, so kit has to stay declared before it.
    GAMER_CLASS& record = *kit.record;
    tube launcher{};
};

TEST_F(MissileSelectionTest, StepsGoThroughTheKindsAndNoneAtBothEnds)
{
    int16_t* const loadout = record.fighters[0].loadout;
    loadout[0] = missiles_test_a;
    loadout[1] = missiles_test_a;
    loadout[2] = missiles_test_b;
    // Slots 0 and 1 hold the same kind, which is selected at its first slot. The steps therefore
    // go to 0, skip 1, go to 2, then to none and round to 0 again.
    const int forward[] = {0, 2, -1, 0};
    for (const int expected : forward) {
        missile_select_step(false);
        EXPECT_EQ(selected_slot(), expected);
    }
    missile_kinds_build(false);
    // The two pieces of the first kind share one entry with a count of 2. With only two kinds
    // carried, entry 2 is left at no_item.
    EXPECT_EQ(missile_kinds.count[0], 2);
    EXPECT_EQ(missile_kinds.item[2], no_item);

    mtd_state_reset(craft_slots[missiles_test_fighter].mtd_states[0]);
    missile_select_step(true);
    EXPECT_EQ(selected_slot(), 2) << "backward from none takes the last kind";
    missile_select_step(true);
    EXPECT_EQ(selected_slot(), 0);
    missile_select_step(true);
    EXPECT_EQ(selected_slot(), -1);
}

TEST_F(MissileSelectionTest, TheControlsNamesStepAndSelect)
{
    // The gaps show that the selection holds a loadout slot, not the number of the kind: the first
    // kind is reported as 3, the second as 5.
    record.fighters[0].loadout[3] = missiles_test_a;
    record.fighters[0].loadout[5] = missiles_test_b;
    hud_cycle_weapon(0);
    EXPECT_EQ(selected_slot(), 3);
    // An argument of 1 steps backward. From the first kind that leads to none, where a forward
    // step would have given 5.
    hud_cycle_weapon(1);
    EXPECT_EQ(selected_slot(), -1);
    hud_select_weapon_item(missiles_test_b);
    EXPECT_EQ(selected_slot(), 5);
    // An item no slot holds steps forward from the current selection.
    hud_select_weapon_item(401);
    EXPECT_EQ(selected_slot(), -1);
    hud_select_weapon_item(401);
    EXPECT_EQ(selected_slot(), 3);
}

TEST_F(MissileSelectionTest, WithoutAMissileSystemNothingMoves)
{
    record.fighters[0].loadout[0] = missiles_test_a;
    // The class from SetUp again, now with its weapon systems excluded. Otherwise this step would
    // select the missile in slot 0.
    asset_manager.parse("CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n"
                        "    SEXCLUDE\n    {\n        IC_WEAPON_SYSTEMS;\n    }\n}\n");
    missile_select_step(false);
    EXPECT_EQ(selected_slot(), -1);
}

TEST_F(MissileSelectionTest, AnEmptyGroundVehicleReloadsFromItsStock)
{
    fly(missiles_test_atv);
    OC_CLASS& vehicle = record.vehicles[0];
    vehicle.cargo[283] = 4;
    missile_select_step(false);
    // The stock is indexed by item code. Its 4 pieces move into slots 0 to 3, the other slots stay
    // empty, and the stock drops from 4 to 0.
    for (int k = 0; k < craft_loadout_size; ++k)
        EXPECT_EQ(vehicle.loadout[k], k < 4 ? 283 : no_item) << k;
    EXPECT_EQ(vehicle.cargo[283], 0);
    EXPECT_EQ(static_cast<int8_t>(craft_slots[missiles_test_atv].mtd_states[0].weapon_slot), 0);

    // A loaded vehicle keeps its stock.
    vehicle.cargo[283] = 3;
    missile_select_step(false);
    EXPECT_EQ(vehicle.cargo[283], 3);
}

}  // namespace
