/*
 * Exercises the bookkeeping of links between objects: route lists that grow and are freed, tow
 * links that may close into a ring, and references held by other objects or the player's craft
 * slots. The first tests work on bare objects; the rest use the global slots set up by a fixture.
 * Many objects live on the stack while global or region pointers refer to them, so those tests
 * must clear such pointers before they return.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/player_target.h"
#include "ship/gamer.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "support/random_draws.h"

namespace {

using test_support::object_type;

TEST(RouteListsTest, EachAddGrowsTheListByOneAllocationAndKeepsThePoints)
{
    // Where allocations are not being watched, the count is skipped and only the contents are
    // checked.
    const bool counting = test_support::watching_allocations();
    dynamic object;
    for (int i = 0; i < 3; ++i) {
        // Read anew for each add, so every growth step is held to one allocation, not just the
        // total.
        const long before = test_support::allocations_so_far();
        object.waypoints_add(vec3d{double(i), 0.0, 0.0}, 100 + i, static_cast<uint8_t>(i));
        if (counting) {
            EXPECT_EQ(test_support::allocations_so_far() - before, 1) << i;
        }
        EXPECT_EQ(object.n_waypoints, i + 1);
    }
    // Each point got its own values, so an entry lost or moved while the list grew would show.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(object.waypoints[i].pos.x, double(i));
        EXPECT_EQ(object.waypoints[i].reach_id, 100 + i);
        EXPECT_EQ(object.waypoints[i].kind, i);
    }
    // Set away from zero so that the reset by waypoints_free can be seen.
    object.waypoint_index = 2;
    object.waypoints_free();
    EXPECT_EQ(object.waypoints, nullptr);
    EXPECT_EQ(object.n_waypoints, 0);
    EXPECT_EQ(object.waypoint_index, 0);
}

// Freeing the path changes the move mode in one case only: MOVE_AVOID_FOLLOW falls back to
// MOVE_FOLLOW. Each other listed mode must survive, while the list is emptied in every case.
TEST(RouteListsTest, FreeingTheEvadePathEndsOnlyAvoidFollow)
{
    struct Case {
        uint8_t mode;
        uint8_t after;
    };
    const Case cases[] = {
        {MOVE_AVOID_FOLLOW, MOVE_FOLLOW},
        {MOVE_AVOID_COLLISION, MOVE_AVOID_COLLISION},
        {MOVE_NONE, MOVE_NONE},
        {MOVE_FOLLOW, MOVE_FOLLOW},
    };
    for (const Case& c : cases) {
        dynamic object;
        object.evade_path_add(vec3d{}, -1, 0);
        object.evade_index = 1;
        object.move_mode = c.mode;
        object.evade_path_free();
        EXPECT_EQ(object.move_mode, c.after) << int{c.mode};
        EXPECT_EQ(object.evade, nullptr);
        EXPECT_EQ(object.n_evade, 0);
        EXPECT_EQ(object.evade_index, 0);
    }
}

TEST(RouteListsTest, RouteListsFreeTakesTheAreaLegsButNotTheEvadePath)
{
    dynamic object;
    object.waypoints_add(vec3d{}, -1, 0);
    object.evade_path_add(vec3d{}, -1, 0);
    // Allocated with new[] because route_lists_free takes over the array and releases it.
    object.order_list = new dynamic*[2]{};
    object.list_word_b = 2;
    object.list_word_c = 1;
    object.route_lists_free();
    EXPECT_EQ(object.waypoints, nullptr);
    EXPECT_EQ(object.order_list, nullptr);
    EXPECT_EQ(object.list_word_b, 0);
    EXPECT_EQ(object.list_word_c, 0);
    EXPECT_EQ(object.n_evade, 1);
    // The evade path outlived the call above, so the test has to free it.
    object.evade_path_free();
}

TEST(TowChainTest, RingsLoopAndBrokenLinksStopTheWalk)
{
    dynamic a;
    dynamic b;
    dynamic c;
    EXPECT_FALSE(a.tow_chain_loops());
    // A plain chain, a towing b with both links set, has an end and is no loop.
    a.towing = &b;
    b.towed_by = &a;
    EXPECT_FALSE(a.tow_chain_loops());
    // The second pair of links closes the ring, which must then be found from either object.
    b.towing = &a;
    a.towed_by = &b;
    EXPECT_TRUE(a.tow_chain_loops());
    EXPECT_TRUE(b.tow_chain_loops());
    // b claims to tow a, but a does not take b as its tower: no loop.
    a.towed_by = &c;
    EXPECT_FALSE(a.tow_chain_loops());
}

class SlotObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { kit_.craft_slots(); }

    test_support::ObjectKit kit_;
};

// At integrity 50 the margin is 50 - 25 = 25: a draw of 26 resists, 25 does not, and 75 counts as
// 75 mod 50 = 25. From 75 up even a draw of 0 resists; at 24 and below not even 49 helps.
TEST_F(SlotObjectsTest, CrewResistsTowByIntegrity)
{
    dynamic& fighter = craft_slots[2];
    craft_slots[2].deploy_state = 5;
    struct Case {
        int16_t integrity;
        int draw;
        bool resists;
    };
    // Between 25 and 74 the crew resists when integrity - 25 < draw mod 50.
    const Case cases[] = {
        {75, 0, true}, {100, 0, true}, {24, 49, false}, {0, 49, false},
        {50, 26, true}, {50, 25, false}, {50, 75, false},
    };
    for (const Case& c : cases) {
        fighter.integrity = c.integrity;
        // The draw has to be arranged before the call that uses it.
        set_coming_draw(1, c.draw);
        EXPECT_EQ(fighter.crew_resists_tow(), c.resists) << c.integrity << " " << c.draw;
    }
}

TEST_F(SlotObjectsTest, CrewNeverResistsOutsideADeployedCraft)
{
    dynamic& command = craft_slots[0];
    command.integrity = 100;
    craft_slots[0].deploy_state = 5;
    EXPECT_FALSE(command.crew_resists_tow());
    dynamic& fighter = craft_slots[2];
    fighter.integrity = 100;
    craft_slots[2].deploy_state = 1;
    EXPECT_FALSE(fighter.crew_resists_tow());
    craft_slots[2].deploy_state = 5;
    fighter.disabled = 1;
    EXPECT_FALSE(fighter.crew_resists_tow());
    fighter.disabled = 0;
    test_support::CapturedDebugLog log(2);
    EXPECT_FALSE(fighter.crew_resists_tow());
}

// Three holders aim at the leaving object: a hunter, a missile and the player's craft. Only the
// munition keeps its target; the others, the player's selection and the slot's weapon states lose
// theirs.
TEST_F(SlotObjectsTest, DropReferencesSparesAMissilesTarget)
{
    kit_.types({object_type("SHIP.3D", 23), object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION)});
    kit_.regions({"Sol"});
    region* const sol = kit_.region_named("Sol");
    dynamic leaving;
    leaving.region = sol;
    dynamic hunter;
    dynamic missile;
    missile.objdef_index = 1;
    dynamic* contacts[2] = {&leaving, &missile};
    hunter.contacts = contacts;
    // The contact entry is set to null in place and the list is not closed up, so the missile
    // stays at index 1.
    hunter.n_contacts = 2;
    dynamic& player = craft_slots[0];
    for (dynamic* holder : {&hunter, &missile, &player})
        holder->target = &leaving;
    // The holders are linked into the region's list so that drop_references can reach them through
    // the leaving object's region.
    hunter.next = &missile;
    missile.next = &player;
    player.next = nullptr;
    sol->objects = &hunter;
    player_craft = &player;
    player_target = &leaving;
    craft_control& control = craft_slots[0];
    control.target = &leaving;
    craft_slots[0].mtd_states[0].target = &leaving;
    // Losing the target must leave the chosen weapon alone, but put the other entry's
    // missile_state back from 2 to 0.
    craft_slots[0].mtd_states[0].weapon_slot = 3;
    craft_slots[0].mtd_states[4].target = &leaving;
    craft_slots[0].mtd_states[4].missile_state = 2;

    leaving.drop_references();

    EXPECT_EQ(hunter.target, nullptr);
    EXPECT_EQ(contacts[0], nullptr);
    EXPECT_EQ(contacts[1], &missile);
    EXPECT_EQ(missile.target, &leaving);
    EXPECT_EQ(player.target, nullptr);
    EXPECT_EQ(player_target, nullptr);
    EXPECT_EQ(control.target, nullptr);
    EXPECT_EQ(craft_slots[0].mtd_states[0].target, nullptr);
    EXPECT_EQ(craft_slots[0].mtd_states[0].weapon_slot, 3);
    EXPECT_EQ(craft_slots[0].mtd_states[4].target, nullptr);
    EXPECT_EQ(craft_slots[0].mtd_states[4].missile_state, 0);
    // The list and player_craft point at objects of this test or its fixture, so both are emptied
    // before those go.
    sol->objects = nullptr;
    player_craft = nullptr;
}

// The same objects are asked before and after being entered in the command craft's lists, then
// again with another type, which separates being listed from being of the right type.
TEST_F(SlotObjectsTest, ProbesAndGroundUnitsOfTheCommandCraft)
{
    kit_.types({object_type("PROBE.3D", 12), object_type("ATV.3D", 18), object_type("ROCK.3D", 6)});
    // A ground unit's record is a team record of the player record.
    const auto record = std::make_unique<GAMER_CLASS>();
    gamer = record.get();
    dynamic probe;
    probe.slot = -1;
    probe.crew_index = -1;
    dynamic unit;
    unit.slot = -1;
    unit.crew_index = -1;
    unit.objdef_index = 1;
    EXPECT_FALSE(probe.is_deployed_probe());
    EXPECT_FALSE(probe.is_player_asset());
    EXPECT_EQ(unit.atv_record(), nullptr);

    craft_slots[0].probe_slots[9].object = &probe;
    craft_slots[0].atv_units[15] = &unit;
    EXPECT_TRUE(probe.is_deployed_probe());
    EXPECT_TRUE(probe.is_player_asset());
    // The record is found by position: entry 15 of the ground units goes with team 15.
    EXPECT_EQ(unit.atv_record(), &record->teams[15]);
    EXPECT_TRUE(unit.is_player_asset());
    // Only a ground unit has a record, and only a probe is a deployed probe.
    unit.objdef_index = 2;
    probe.objdef_index = 2;
    EXPECT_EQ(unit.atv_record(), nullptr);
    EXPECT_FALSE(probe.is_deployed_probe());
    // Being a player asset rests on the slot's list, so it survives the change of type.
    EXPECT_TRUE(probe.is_player_asset());
    // The record is freed at the end of the test, so the global pointer must not outlive it.
    gamer = nullptr;
}

}  // namespace
