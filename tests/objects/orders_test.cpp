/*
 * Checks the names given to orders, states and movement modes, the methods that give an object its
 * orders, and the rule for who obeys the player. The name tests work on bare objects. The order
 * tests first encode and load a small universe of five regions, because routes and region items
 * are looked up in the loaded region table, and then compare the fields an order has set or left
 * alone. The player tests need craft slots and object types instead. player_craft and the fleet
 * command state are globals, so whoever changes them puts them back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/command_switches.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/fleet_command.h"
#include "support/object_kit.h"
#include "world/recent_objects.h"

namespace {

using test_support::CapturedDebugLog;
using test_support::object_type;

// A DOCK order reads RTB when the dock target is the launcher, whatever its parameters; otherwise
// SUPPLY when either parameter is set, and DOCK when both are 0. Codes without a name, such as 18,
// 30 and 255, must give UNKNOWN.
TEST(OrderTextsTest, OrdersWithTheirDockVariantsAndUnknownValues)
{
    dynamic base;
    struct Case {
        uint8_t order;
        int16_t param;
        int16_t param2;
        bool docks_with_launcher;
        const char* text;
    };
    const Case cases[] = {
        {ORDER_DOCK, 0, 0, false, "DOCK"},         {ORDER_DOCK, 1, 0, false, "SUPPLY"},
        {ORDER_DOCK, 0, 2, false, "SUPPLY"},       {ORDER_DOCK, 0, 0, true, "RTB"},
        {ORDER_DOCK, 1, 0, true, "RTB"},           {ORDER_STRIKE, 0, 0, false, "STRIKE"},
        {ORDER_OTS_TARGET_LOCK, 0, 0, false, "OTS TARGET LOCK"},
        {18, 0, 0, false, "UNKNOWN"},              {ORDER_GET_DRONE, 0, 0, false, "GET DRONE"},
        {ORDER_BAIL_OUT, 0, 0, false, "BAIL OUT"}, {30, 0, 0, false, "UNKNOWN"},
        {255, 0, 0, false, "UNKNOWN"},
    };
    for (const Case& c : cases) {
        dynamic object;
        object.order = c.order;
        object.order_param = c.param;
        object.order_param2 = c.param2;
        object.launcher = &base;
        // The launcher is set in each case, so this pointer alone decides between RTB and the
        // other two.
        object.dock_target = c.docks_with_launcher ? &base : nullptr;
        EXPECT_STREQ(object.order_name(), c.text) << int{c.order} << " " << c.param << " " << c.param2;
    }
    // A DOCK order without a dock target is not a return to base, though the launcher is null too.
    const dynamic orphan;
    // Two null pointers are equal, so a bare comparison of dock target and launcher would answer
    // RTB here.
    EXPECT_STREQ(orphan.order_name(), "DOCK");
}

// States and movement modes are separate tables over the same range of codes, so each row feeds
// one number to both. Short mode names are padded to the width of AVOID COLLISION; the TURN name
// is longer and not cut, and AVOID FOLLOW has no padding.
TEST(OrderTextsTest, StatesAndPaddedMovementModes)
{
    struct Case {
        uint8_t code;
        const char* state;
        const char* mode;
    };
    const Case cases[] = {
        {AI_STATE_DRIFT, "DRIFT", "NONE           "},
        {MOVE_SINKING, "DEPLOY TEAM", "SINKING        "},
        {MOVE_SUNK, "DEPLOYING", "SINKING        "},
        {MOVE_AVOID_COLLISION, "BEAM DOWN", "AVOID COLLISION"},
        {MOVE_AVOID_COLLISION_TURN, "HALT", "AVOID COLLISION TURN"},
        {MOVE_AVOID_FOLLOW, "LAND", "AVOID FOLLOW"},
        {16, "WAIT", "UNKNOWN        "},
        {AI_STATE_LANDING_OPS, "LANDING OPS", "UNKNOWN        "},
        {26, "UNKNOWN", "UNKNOWN        "},
    };
    for (const Case& c : cases) {
        dynamic object;
        object.ai_state = c.code;
        object.move_mode = c.code;
        EXPECT_STREQ(object.ai_state_name(), c.state) << int{c.code};
        EXPECT_STREQ(object.movement_mode_name(), c.mode) << int{c.code};
    }
}

region_item_source order_test_item(int16_t number, int16_t type, std::vector<int16_t> links)
{
    region_item_source item;
    item.number = number;
    item.type = type;
    item.name = "Item";
    item.links = std::move(links);
    return item;
}

// nulspace; Sol with a gate to Vega and a planet leading to its surface Earth; Vega; Earth;
// Far, which nothing links to.
class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Region indexes follow this order: 0 nulspace, 1 Sol, 2 Vega, 3 Earth, 4 Far. Links,
        // parent and the tests use these numbers.
        std::vector<region_source> universe(5);
        universe[0].name = "nulspace";
        // Items are numbered after the object types; the gate and the planet stand for theirs by type.
        universe[1].name = "Sol";
        universe[1].first_item = 100;
        universe[1].items = {order_test_item(100, REGION_ITEM_JUMPGATE, {2}),
                             order_test_item(101, REGION_ITEM_PLANET, {3})};
        universe[2].name = "Vega";
        // Sol's two items take 100 and 101, so the next free number is 102. The later regions have
        // no items and all start there.
        universe[2].first_item = 102;
        universe[3].name = "Earth";
        universe[3].surface_kind = 7;
        universe[3].parent = 1;
        universe[3].first_item = 102;
        universe[4].name = "Far";
        universe[4].first_item = 102;
        std::vector<uint8_t> image;
        // The universe goes through the encoder and the loader, so the tests use the region table
        // as loading fills it. A failed assertion here ends SetUp and skips the test body.
        ASSERT_TRUE(connect_encode_image(universe, image));
        ASSERT_EQ(connect_load_image(image), connect_status::loaded);
        sol_ = &regions[1];
        gate_.region = sol_;
        planet_.region = sol_;
        // Item and object are tied both ways: the item points to its object, and the object's type
        // index is the item's number. other_ has no such tie and so stands for no item.
        sol_->items[0].object = &gate_;
        sol_->items[1].object = &planet_;
        gate_.objdef_index = 100;
        planet_.objdef_index = 101;
        for (dynamic* object : {&craft_, &other_, &gate_, &planet_}) {
            // -1 marks an object that is neither in a craft slot nor a crew member.
            object->slot = -1;
            object->crew_index = -1;
            object->region = sol_;
        }
        // Only these two are live. The gate stays without the flag, which the tow test uses as its
        // example of an object that cannot be towed.
        craft_.flags = DYN_FLAG_LIVE;
        other_.flags = DYN_FLAG_LIVE;
    }

    void TearDown() override
    {
        // The objects are members of the fixture and nobody else frees their route lists, such as
        // the waypoint added in a test.
        for (dynamic* object : {&craft_, &other_})
            object->route_lists_free();
        regions_free();
        string_pool_free(string_pool);
        string_pool = nullptr;
    }

    region* sol_ = nullptr;
    dynamic craft_;
    dynamic other_;
    dynamic gate_;
    dynamic planet_;
};

// An object cannot escort itself; that call leaves the leader empty. Ending an escort clears the
// links to the escorted object but not a target chosen since, and the order stays ESCORT.
TEST_F(OrdersTest, EscortSetsEveryLinkAndEndingItKeepsOtherTargets)
{
    craft_.escort(&craft_);
    EXPECT_EQ(craft_.leader, nullptr);

    craft_.escort(&other_);
    EXPECT_EQ(craft_.order, ORDER_ESCORT);
    EXPECT_EQ(craft_.ai_state, AI_STATE_PURSUE);
    for (dynamic* link : {craft_.target, craft_.leader.get(), craft_.escort_target, craft_.order_target})
        EXPECT_EQ(link, &other_);

    dynamic enemy;
    craft_.target = &enemy;
    craft_.escort(nullptr);
    EXPECT_EQ(craft_.target, &enemy);
    EXPECT_EQ(craft_.leader, nullptr);
    EXPECT_EQ(craft_.escort_target, nullptr);
    EXPECT_EQ(craft_.order_target, nullptr);
    EXPECT_EQ(craft_.order, ORDER_ESCORT);
}

TEST_F(OrdersTest, EscortingThePlayerJoinsItsFollowers)
{
    // The global is kept and put back by hand, as this fixture's TearDown does not touch it.
    dynamic* const previous = player_craft;
    player_craft = &other_;
    craft_.escort(&other_);
    EXPECT_TRUE(recent_objects_contains(2, &craft_));
    player_craft = previous;
}

TEST_F(OrdersTest, TowCasesSetTheirParameters)
{
    dynamic cargo;
    cargo.flags = DYN_FLAG_LIVE;
    // The load is named as its own goal: no goal is kept, and the parameters become 2 and 1 in
    // place of the 7 and 9 passed.
    craft_.tow(&cargo, 7, &cargo, 9);
    EXPECT_EQ(craft_.order, ORDER_TOW);
    EXPECT_EQ(craft_.ai_state, AI_STATE_PURSUE);
    EXPECT_EQ(craft_.towing, &cargo);
    EXPECT_EQ(craft_.order_target, &cargo);
    EXPECT_EQ(craft_.tow_goal, nullptr);
    EXPECT_EQ(craft_.order_param, 2);
    EXPECT_EQ(craft_.order_param2, 1);

    // Locked in the beam: the goal becomes the target.
    cargo.towed_by = &craft_;
    // towed_by decides here. With the load already in the beam the craft makes for the goal, and
    // the order target is dropped because there is nothing left to fetch.
    craft_.tow(&cargo, 7, &other_, 9);
    EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE);
    EXPECT_EQ(craft_.tow_goal, &other_);
    EXPECT_EQ(craft_.target, &other_);
    EXPECT_EQ(craft_.order_target, nullptr);
    EXPECT_EQ(craft_.order_param, 0);
    EXPECT_EQ(craft_.order_param2, 1);

    // Another object releases the one in the beam.
    other_.towed_by = nullptr;
    // Switching loads must also clear towed_by on the old one, or cargo would still count as held
    // by a craft that has left it. Not yet in the beam and with a separate goal, the passed 3 is
    // kept.
    craft_.tow(&other_, 3, &gate_, 4);
    EXPECT_EQ(cargo.towed_by, nullptr);
    EXPECT_EQ(craft_.towing, &other_);
    EXPECT_EQ(craft_.tow_goal, &gate_);
    EXPECT_EQ(craft_.order_param, 3);

    craft_.tow(nullptr, 0, nullptr, 0);
    EXPECT_EQ(craft_.towing, nullptr);
    EXPECT_EQ(craft_.target, nullptr);
    EXPECT_EQ(craft_.order_target, nullptr);
}

// Both calls must leave no trace: order_param stays 0, not 5, and the HOLD order survives.
TEST_F(OrdersTest, TowIgnoresItselfAndObjectsThatAreNotLive)
{
    craft_.order = ORDER_HOLD;
    craft_.tow(&craft_, 5, nullptr, 5);
    EXPECT_EQ(craft_.order_param, 0);
    craft_.tow(&gate_, 5, nullptr, 6);
    EXPECT_EQ(craft_.order, ORDER_HOLD);
    EXPECT_EQ(craft_.towing, nullptr);
}

TEST_F(OrdersTest, LeaveToRegionNeedsARoute)
{
    craft_.order = ORDER_HOLD;
    craft_.nav_region = -1;
    craft_.leader = &other_;
    // -1 is no region, 4 is Far, which exists but has no link leading to it, and 5 is one past the
    // last. A refused order changes nothing, not even the leader; only region 2, reached through
    // the gate, is accepted.
    for (const int index : {-1, 4, 5}) {
        craft_.leave_to_region(index);
        EXPECT_EQ(craft_.order, ORDER_HOLD) << index;
        EXPECT_EQ(craft_.nav_region, -1) << index;
        EXPECT_EQ(craft_.leader, &other_) << index;
    }
    craft_.leave_to_region(2);
    EXPECT_EQ(craft_.order, ORDER_LEAVE);
    EXPECT_EQ(craft_.nav_region, 2);
    EXPECT_EQ(craft_.leader, nullptr);
}

// A bad region does not refuse the order here, unlike leave_to_region: the order is set and the
// old region kept. region_count itself is the first index too high.
TEST_F(OrdersTest, AreaOrdersTakeOnlyValidRegions)
{
    craft_.nav_region = 3;
    craft_.order_patrol(-1);
    EXPECT_EQ(craft_.nav_region, 3);
    EXPECT_EQ(craft_.order, ORDER_PATROL);
    craft_.order_patrol(region_count);
    EXPECT_EQ(craft_.nav_region, 3);
    craft_.order_patrol(2);
    EXPECT_EQ(craft_.nav_region, 2);

    craft_.order_target = &other_;
    craft_.order_sweep(-1, 4);
    EXPECT_EQ(craft_.order, ORDER_SWEEP);
    EXPECT_EQ(craft_.nav_region, 2);
    EXPECT_EQ(craft_.sweep_timer, 7500);
    EXPECT_EQ(craft_.order_param, 4);
    EXPECT_EQ(craft_.order_target, nullptr);
}

// Within the region the craft keeps its leader and goes to PURSUE; for an object in another region
// it drops the leader and goes to COLLIDE. Either way the order becomes SAD.
TEST_F(OrdersTest, MoveToObjectClearsTheLeaderOnlyAcrossRegions)
{
    craft_.leader = &other_;
    craft_.order = ORDER_DOCK;
    craft_.move_to_object(&other_);
    EXPECT_EQ(craft_.leader, &other_);
    EXPECT_EQ(craft_.order, ORDER_SAD);
    EXPECT_EQ(craft_.order_target, &other_);
    EXPECT_EQ(craft_.ai_state, AI_STATE_PURSUE);

    dynamic far;
    far.region = &regions[2];
    craft_.move_to_object(&far);
    EXPECT_EQ(craft_.leader, nullptr);
    EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE);
}

TEST_F(OrdersTest, MoveToRegionItemByItsKind)
{
    // A waypoint is put in first, so that the count of 0 below shows the move cleared it.
    craft_.waypoints_add(vec3d{}, -1, 0);
    craft_.order = ORDER_DOCK;
    craft_.leader = &other_;
    craft_.move_to_region_item(&planet_);
    // A planet is a way into its surface region, so the goal is region 3, Earth, and no target is
    // set. The gate below is flown to as an object: it becomes goal and target, and the region
    // goal is cleared.
    EXPECT_EQ(craft_.nav_region, 3);
    EXPECT_EQ(craft_.target, nullptr);
    EXPECT_EQ(craft_.order_target, nullptr);
    EXPECT_EQ(craft_.n_waypoints, 0);
    EXPECT_EQ(craft_.order, ORDER_SAD);
    EXPECT_EQ(craft_.leader, nullptr);
    EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE);

    craft_.move_to_region_item(&gate_);
    EXPECT_EQ(craft_.nav_region, -1);
    EXPECT_EQ(craft_.goal_object, &gate_);
    EXPECT_EQ(craft_.target, &gate_);
    EXPECT_EQ(craft_.order_target, &gate_);

    // An object that stands for no item changes nothing.
    craft_.ai_state = AI_STATE_HALT;
    craft_.move_to_region_item(&other_);
    EXPECT_EQ(craft_.ai_state, AI_STATE_HALT);
}

TEST_F(OrdersTest, HoldStopsEverything)
{
    craft_.target = &other_;
    craft_.nav_region = 2;
    craft_.hold();
    EXPECT_EQ(craft_.target, nullptr);
    EXPECT_EQ(craft_.nav_region, -1);
    EXPECT_EQ(craft_.ai_state, AI_STATE_HALT);
    EXPECT_EQ(craft_.order, ORDER_HOLD);
}

class PlayerOrdersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list index is what objdef_index refers to: 0 is a type that takes orders under fleet
        // command, 1 one that does not.
        kit_.types({object_type("SHIP.3D", 23), object_type("ROCK.3D", 6)});
        kit_.craft_slots();
        player_craft = &craft_slots[0];
        player_craft->race = 1;
        player_craft->side = 2;
        // Outside the craft slots, so the object is not accepted merely for its place and the
        // other rules come into play.
        object_.slot = -1;
        object_.crew_index = -1;
        object_.flags = DYN_FLAG_LIVE;
        object_.race = 1;
        object_.side = 2;
    }

    void TearDown() override
    {
        player_craft = nullptr;
        fleet_command_state = 0;
    }

    test_support::ObjectKit kit_;
    dynamic object_;
};

TEST_F(PlayerOrdersTest, AcceptsByLinksScriptsAndFleetCommand)
{
    static const uint8_t mission_script[] = {0};
    struct Case {
        const char* what;
        int32_t command_state;
        bool other_colours;
        bool scripted;
        bool log_open;
        int16_t type_index;
        bool accepted;
    };
    // Command state 0 accepts nothing here, 1 only objects of the player's colours, 2 other
    // colours too. The type and a mission script still refuse at 2, and an open debug log lifts
    // the script's refusal.
    const Case cases[] = {
        {"no fleet command", 0, false, false, false, 0, false},
        {"own colours", 1, false, false, false, 0, true},
        {"other colours", 1, true, false, false, 0, false},
        {"full command", 2, true, false, false, 0, true},
        {"type not commandable", 2, false, false, false, 1, false},
        {"mission object", 2, false, true, false, 0, false},
        {"mission object, log open", 2, false, true, true, 0, true},
    };
    for (const Case& c : cases) {
        fleet_command_state = c.command_state;
        // The race stays the same; a different side alone is enough to count as other colours.
        object_.side = c.other_colours ? 3 : 2;
        object_.script = c.scripted ? mission_script : nullptr;
        object_.objdef_index = c.type_index;
        const bool log_open = c.log_open;
        // The log has to be open only in the passes that ask for it; the optional closes it when
        // the pass ends.
        std::optional<CapturedDebugLog> log;
        if (log_open)
            log.emplace(0);
        EXPECT_EQ(object_.accepts_player_orders(), c.accepted) << c.what;
    }
}

TEST_F(PlayerOrdersTest, CraftSlotsAndFollowersOfThePlayerAlwaysAccept)
{
    dynamic& fighter = craft_slots[3];
    fighter.flags = DYN_FLAG_LIVE;
    EXPECT_TRUE(fighter.accepts_player_orders());
    // A type that refused even under full command above, so acceptance below can come only from
    // the leader.
    object_.objdef_index = 1;
    for (dynamic* leader : {static_cast<dynamic*>(&craft_slots[66]), player_craft}) {
        object_.leader = leader;
        EXPECT_TRUE(object_.accepts_player_orders());
    }
    // The leader is still the player's craft, so this shows that being live is required before any
    // link counts.
    object_.flags = 0;
    EXPECT_FALSE(object_.accepts_player_orders());
}

}  // namespace
