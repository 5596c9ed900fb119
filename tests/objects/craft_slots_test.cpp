/*
 * Exercises the global craft_slots array through the two views each element offers, craft_control
 * and dynamic. The tests check what start-up gives each slot, what reset() restores and what it
 * leaves alone, and how an object leads back to its control data. SetUp prepares the array before
 * each test, and the tests then write to it freely without restoring it.
 */
#include "objects/craft_slots.h"

#include <gtest/gtest.h>

#include "core/region_table.h"
#include "support/object_kit.h"
#include "world/contact_list.h"

namespace {

class CraftSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { kit_.craft_slots(); }

    static craft_control& control(int i) { return craft_slots[i]; }
    // The same array element converts to either reference type, so control(i) and object(i) name
    // two parts of one slot.
    static dynamic& object(int i) { return craft_slots[i]; }

    test_support::ObjectKit kit_;
};

TEST_F(CraftSlotsTest, StartUpSetsKindFlagsSlotNumbersAndMtdStates)
{
    struct Case {
        int slot;
        uint8_t command, fighter, shuttle, atv, other, person;
        uint8_t displays_on;
    };
    // The rows sit at the edges of each kind's range: slot 0 is the command craft, 1 to 16
    // fighters, 17 to 32 shuttles, 33 to 48 ground vehicles, 49 onward the rest. Slot 66 sets
    // is_person on top of is_other, so the flags do not exclude each other there.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 0, 0, 1},  {1, 0, 1, 0, 0, 0, 0, 1},  {16, 0, 1, 0, 0, 0, 0, 1},
        {17, 0, 0, 1, 0, 0, 0, 1}, {32, 0, 0, 1, 0, 0, 0, 1}, {33, 0, 0, 0, 1, 0, 0, 1},
        {48, 0, 0, 0, 1, 0, 0, 1}, {49, 0, 0, 0, 0, 1, 0, 1}, {65, 0, 0, 0, 0, 1, 0, 1},
        {66, 0, 0, 0, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const craft_control& cc = control(c.slot);
        EXPECT_EQ(object(c.slot).slot, c.slot);
        EXPECT_EQ(cc.is_command_craft, c.command) << c.slot;
        EXPECT_EQ(cc.is_fighter, c.fighter) << c.slot;
        EXPECT_EQ(cc.is_shuttle, c.shuttle) << c.slot;
        EXPECT_EQ(cc.is_atv, c.atv) << c.slot;
        EXPECT_EQ(cc.is_other, c.other) << c.slot;
        EXPECT_EQ(cc.is_person, c.person) << c.slot;
        EXPECT_EQ(cc.mfd2_on, c.displays_on);
        // The next lines read through this pointer, so a null has to end the test here.
        ASSERT_NE(cc.mtd_states, nullptr);
        EXPECT_EQ(cc.mtd_states[0].weapon_slot, 255);
        EXPECT_EQ(cc.mtd_states[0].missile_state, 0);
        EXPECT_EQ(cc.mtd_states[0].target, nullptr);
    }
    // Slot 0 holds nine designation states; the last one is reset too.
    EXPECT_EQ(control(0).mtd_states[8].weapon_slot, 255);
}

TEST_F(CraftSlotsTest, ResetGivesTheStartValues)
{
    craft_slot& slot = craft_slots[5];
    // Both references point into slot 5, so cc.reset() is also expected to put back region and
    // coll_flags, which are reached through d.
    craft_control& cc = slot;
    dynamic& d = slot;
    region somewhere;
    d.region = &somewhere;
    d.coll_flags = 0xFF;
    cc.map_scale = 12;
    // Array fields are dirtied well past their first entry, so a reset that covers only the start
    // of an array is caught.
    cc.priority_targets[10] = 3;
    cc.scratch[99] = 9;
    cc.fuel = 5;
    cc.consumers[2].request = 40;
    cc.deploy_state = 5;
    cc.hit_system = 4;
    cc.probe_slots[3].item = 196;
    cc.atv_units[15] = &slot;
    cc.reserved_a = 77;              // no start value: kept
    cc.reset();

    EXPECT_EQ(d.region, nullptr);
    EXPECT_EQ(d.coll_flags, 0x7F);
    EXPECT_EQ(cc.map_scale, 26);
    for (const uint8_t id : cc.priority_targets)
        EXPECT_EQ(id, 255);
    EXPECT_EQ(cc.scratch[99], 0);
    EXPECT_EQ(cc.hud_mode, 3);
    EXPECT_EQ(cc.mfd1_page, 1);
    EXPECT_EQ(cc.target_display_mode, 2);
    EXPECT_EQ(cc.rtm_filter, 0x63FD);
    EXPECT_EQ(cc.iod_level, 10);
    EXPECT_EQ(cc.pta_level, 10);
    EXPECT_EQ(cc.deploy_word, -1);
    EXPECT_EQ(cc.show_portraits, 1);
    EXPECT_EQ(cc.deploy_state, 0);
    EXPECT_EQ(cc.radar_range_mode, 3);
    EXPECT_EQ(cc.shield_setting, 20);
    EXPECT_EQ(cc.hit_system, -1);
    EXPECT_EQ(cc.fuel, 10000);
    EXPECT_EQ(cc.weapon_charge, 29999);
    EXPECT_EQ(cc.system_level_a, 100);
    EXPECT_EQ(cc.copilot_report_level, 100);
    EXPECT_EQ(cc.probe_slots[3].item, PROBE_ITEM_NONE);
    EXPECT_EQ(cc.atv_units[15], nullptr);
    EXPECT_EQ(cc.reserved_a, 77);
    // Kind flags, the mtd_states pointer and the slot number come from start-up and must survive a
    // reset; craft_control_of() needs the slot number to find the control data.
    EXPECT_EQ(cc.is_fighter, 1);
    EXPECT_NE(cc.mtd_states, nullptr);
    EXPECT_EQ(d.slot, 5);

    struct Consumer {
        int32_t level, scale, period;
    };
    // Consumer 2 is the odd one out, starting at level 1000; its request of 40 from above must be
    // back at 0.
    const Consumer start[5] = {{0, 256, 1000}, {0, 256, 0}, {1000, 256, 200}, {0, 256, 0}, {0, 256, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cc.consumers[i].request, 0) << i;
        EXPECT_EQ(cc.consumers[i].level, start[i].level) << i;
        EXPECT_EQ(cc.consumers[i].scale, start[i].scale) << i;
        EXPECT_EQ(cc.consumers[i].period_ms, start[i].period) << i;
    }
}

TEST_F(CraftSlotsTest, WeaponsArmedForCommandCraftFightersAndVehicles)
{
    for (int i = 0; i < craft_slot_count; ++i) {
        // 7 is neither expected result, so reset() has to write the field for armed and unarmed
        // slots alike.
        control(i).weapons_armed = 7;
        control(i).reset();
        const bool armed = i <= 16 || (i >= 33 && i <= 48);
        EXPECT_EQ(control(i).weapons_armed, armed ? 1 : 0) << i;
    }
}

TEST_F(CraftSlotsTest, DeployedStates)
{
    struct Case {
        uint8_t state;
        bool deployed;
    };
    // Being deployed is no simple threshold: 2 and 4 read false although 1 and 5 read true.
    const Case cases[] = {{0, false}, {1, true}, {2, false}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        control(3).deploy_state = c.state;
        EXPECT_EQ(control(3).is_deployed(), c.deployed) << int(c.state);
    }
}

TEST_F(CraftSlotsTest, MtdResetForcesAContactRebuild)
{
    lock_record& state = control(0).mtd_states[4];
    state.weapon_slot = 2;
    state.missile_state = 2;
    state.target = &object(3);
    // The count is a global outside the record; resetting a single record must turn it from 12 to
    // -1.
    contact_count = 12;
    mtd_state_reset(state);
    EXPECT_EQ(state.weapon_slot, 255);
    EXPECT_EQ(state.missile_state, 0);
    EXPECT_EQ(state.target, nullptr);
    EXPECT_EQ(contact_count, -1);
}

TEST_F(CraftSlotsTest, ControlOfAnObjectGoesThroughItsSlotNumber)
{
    EXPECT_EQ(craft_control_of(&object(17)), &control(17));
    dynamic stranger;
    // -1 and craft_slot_count are the nearest numbers outside the valid range on either side, and
    // both must give null instead of an element outside the array.
    stranger.slot = -1;
    EXPECT_EQ(craft_control_of(&stranger), nullptr);
    stranger.slot = craft_slot_count;
    EXPECT_EQ(craft_control_of(&stranger), nullptr);
    EXPECT_EQ(craft_control_of(nullptr), nullptr);
}

}  // namespace
