// Waypoint sets: editing, the action cycle, positions, progress along a set, releasing objects and
// which set an object follows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "core/asset_manager.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/scripted_terrain.h"
#include "world/waypoint_actions.h"
#include "world/waypoint_sets.h"

namespace {

// Its action list, unlike the one for set 65 or 66, exists and runs from 201 round to 245, which
// the cycle cases below rely on.
constexpr int waypoint_test_fighter_set = 1;
// This set shares one list with set 32. What the list offers depends on the craft classes the
// capital ship carries, so the tests read it both without and with such classes.
constexpr int waypoint_test_shuttle_set = 17;

// The waypoint sets are global, so each test picks its own set numbers and the fixture clears
// everything on both sides of a test.
class WaypointSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The resets come first so that tests can count on empty places and on nothing being
        // selected. The action lists are then rebuilt from whatever asset data and gamer record
        // are in place at that moment.
        waypoint_sets_reset_all();
        waypoint_action_lists_init();
    }
    // Tests leave raw pointers to their own local objects in the global sets. Those objects are
    // gone once the test body ends, so the entries must not survive into the next test.
    void TearDown() override { waypoint_sets_reset_all(); }

    // Set `set` holding the actions in order, fixed points at x = 100 * place, nothing selected.
    static waypoint_set& filled(int set, const std::vector<uint8_t>& actions)
    {
        // Only the listed places are written, and selected and active are not touched. A caller
        // that reuses a set must reset it first, and may pass at most waypoints_per_set actions
        // because nothing checks the length.
        waypoint_set& entry = waypoint_sets[set];
        for (size_t n = 0; n < actions.size(); ++n) {
            entry.action[n] = actions[n];
            entry.kind[n] = WAYPOINT_FIXED;
            // The x value records where a waypoint started, so a later check can tell which one
            // moved: the third action lies at x = 200.
            entry.pos[n] = {100.0 * static_cast<double>(n), 0.0, 0.0};
        }
        return entry;
    }

    static std::vector<uint8_t> actions_of(const waypoint_set& entry)
    {
        // All eight places are copied, not just the used ones, so a comparison also catches
        // leftovers behind the last waypoint. Places without a waypoint read 200.
        return {entry.action, entry.action + waypoints_per_set};
    }
};

TEST_F(WaypointSetTest, InsertAddsProceedWaypointsAfterTheSelection)
{
    // An insert selects the place it filled. That is why the second call, with no selection made
    // in between, goes to place 1.
    EXPECT_EQ(waypoint_insert(2), 0) << "an empty set with nothing selected starts at place 0";
    EXPECT_EQ(waypoint_sets[2].action[0], WAYPOINT_PROCEED);
    EXPECT_EQ(waypoint_sets[2].kind[0], WAYPOINT_NONE);
    EXPECT_EQ(waypoint_insert(2), 1);
    EXPECT_EQ(waypoint_count(2), 2);
    EXPECT_EQ(waypoint_current(2), 1);

    ::region home_region{};
    ::region* const home = &home_region;
    // The selection is place 1, so the new waypoint takes place 2, while 204 and 205 move up to
    // places 3 and 4 with their kind, object and position.
    waypoint_set& entry = filled(3, {202, 203, 204, 205});
    entry.kind[2] = WAYPOINT_OBJECT;
    auto target = std::make_unique<dynamic>();
    entry.object[2] = target.get();
    // The region is set on the very place the insert opens up, so the check below can show that it
    // does not travel with the waypoint that leaves.
    entry.region[2] = home;
    entry.selected = 1;
    entry.active = 3;
    EXPECT_EQ(waypoint_insert(3), 2);
    EXPECT_EQ(actions_of(entry), (std::vector<uint8_t>{202, 203, 201, 204, 205, 200, 200, 200}));
    EXPECT_EQ(entry.kind[2], WAYPOINT_NONE);
    EXPECT_EQ(entry.object[3], target.get()) << "an object waypoint moves with its object";
    EXPECT_EQ(entry.pos[4].x, 300.0) << "a fixed waypoint moves with its position";
    EXPECT_EQ(entry.region[2], home) << "regions stay with their places";
    EXPECT_EQ(entry.selected, 2);
    // The field active holds the waypoint last reached, and the craft heads for active + 1. To
    // make it head for the new place 2, active drops from 3 to 1.
    EXPECT_EQ(entry.active, 1) << "a craft past the new waypoint heads for it";
}

TEST_F(WaypointSetTest, InsertIsRefusedWhenTheSetCannotTakeAnother)
{
    // Each insert moves the selection along with it, so the loop fills places 0 to 7 in order
    // without selecting anything itself.
    for (int n = 0; n < waypoints_per_set; ++n)
        ASSERT_EQ(waypoint_insert(4), n);
    EXPECT_EQ(waypoint_insert(4), -1) << "eight waypoints fill the set";

    waypoint_set& entry = filled(5, {201, 201, 201});
    // Places 3 to 6 are free here, yet the insert is refused, because it goes directly behind the
    // selection and that would be place 8.
    waypoint_set_current(5, 7);
    EXPECT_EQ(waypoint_insert(5), -1) << "nothing goes after the last place";
    EXPECT_EQ(waypoint_count(5), 3);
    // A used last place would be pushed out of the set by the shift. The insert is therefore
    // refused even though there is a gap in the middle that could take a waypoint.
    entry.action[7] = 201;
    entry.selected = 1;
    EXPECT_EQ(waypoint_insert(5), -1) << "the last place is in use";
}

TEST_F(WaypointSetTest, DeleteClosesTheGapAndKeepsASelection)
{
    // One delete, with the state before it and the state expected after it. For selected and
    // active, -1 means none.
    struct delete_case {
        const char* name;
        std::vector<uint8_t> actions;
        int8_t selected;
        int8_t active;
        std::vector<uint8_t> after;
        int8_t selected_after;
        int8_t active_after;
        int moved_to;       // a place that took a later waypoint's position, or -1
        double moved_x;     // fixed points lie at x = 100 * their place before the delete
    };
    // Deleting place 2 of four brings 204 down from place 3, so place 2 then has x = 300 and stays
    // selected. When nothing follows the deleted waypoint, the selection falls back by one, which
    // gives -1 for the only waypoint. Deleting place 1 while active is 3 sets active to 0, so the
    // craft heads for the waypoint that closed the gap. A selection that names no used waypoint
    // changes nothing at all.
    const std::vector<delete_case> cases{
        {"the middle of four", {201, 202, 203, 204}, 2, -1, {201, 202, 204, 200, 200, 200, 200, 200}, 2, -1, 2, 300.0},
        {"the last of four", {201, 202, 203, 204}, 3, -1, {201, 202, 203, 200, 200, 200, 200, 200}, 2, -1, -1, 0.0},
        {"the only one", {203}, 0, -1, {200, 200, 200, 200, 200, 200, 200, 200}, -1, -1, -1, 0.0},
        {"before the craft", {201, 202, 203, 204}, 1, 3, {201, 203, 204, 200, 200, 200, 200, 200}, 1, 0, 1, 200.0},
        {"all eight", {201, 202, 203, 204, 205, 207, 208, 209}, 0, -1, {202, 203, 204, 205, 207, 208, 209, 200}, 0, -1,
         0, 100.0},
        {"nothing selected", {201, 202}, -1, -1, {201, 202, 200, 200, 200, 200, 200, 200}, -1, -1, -1, 0.0},
        {"an empty place", {201, 202}, 4, -1, {201, 202, 200, 200, 200, 200, 200, 200}, 4, -1, -1, 0.0},
        {"past the last place", {201, 202}, 8, -1, {201, 202, 200, 200, 200, 200, 200, 200}, 8, -1, -1, 0.0},
    };
    for (const delete_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, places filled by a longer earlier case would still be there, since
        // the helper writes only the places it is given.
        waypoint_set_reset(6);
        waypoint_set& entry = filled(6, c.actions);
        entry.selected = c.selected;
        entry.active = c.active;
        waypoint_delete(6);
        EXPECT_EQ(actions_of(entry), c.after);
        EXPECT_EQ(entry.selected, c.selected_after);
        EXPECT_EQ(entry.active, c.active_after);
        // Cases in which no later waypoint moved down carry -1 here and have no position to
        // compare.
        if (c.moved_to >= 0) {
            EXPECT_EQ(entry.pos[c.moved_to].x, c.moved_x);
        }
    }
}

TEST_F(WaypointSetTest, StepWalksTheUsedWaypointsRoundInBothDirections)
{
    struct step_case {
        const char* name;
        std::vector<uint8_t> actions;
        int8_t selected;
        bool forward;
        int8_t selected_after;
    };
    // The walk covers used places only: with three waypoints, going back from place 0 leads to
    // place 2, not to place 7. With nothing selected either direction picks place 0, even when
    // that place is empty.
    const std::vector<step_case> cases{
        {"forward", {201, 202, 203}, 0, true, 1},
        {"forward from the last used wraps", {201, 202, 203}, 2, true, 0},
        {"forward from the eighth wraps", {201, 201, 201, 201, 201, 201, 201, 201}, 7, true, 0},
        {"back", {201, 202, 203}, 2, false, 1},
        {"back from the first to the last used", {201, 202, 203}, 0, false, 2},
        {"back in an empty set stays", {}, 0, false, 0},
        {"nothing selected picks the first", {201, 202}, -1, true, 0},
        {"nothing selected in an empty set picks it too", {}, -1, false, 0},
    };
    for (const step_case& c : cases) {
        SCOPED_TRACE(c.name);
        waypoint_set_reset(7);
        waypoint_set& entry = filled(7, c.actions);
        entry.selected = c.selected;
        waypoint_step(7, c.forward);
        EXPECT_EQ(entry.selected, c.selected_after);
    }
}

TEST_F(WaypointSetTest, SteppingOffTheWaitAheadReleasesTheCraft)
{
    waypoint_set& entry = filled(8, {201, WAYPOINT_WAIT, WAYPOINT_WAIT});
    // With active at 0 the craft is heading for place 1, the first of the two WAIT waypoints.
    entry.active = 0;
    entry.selected = 2;
    entry.wait_until = 500;
    // This step leaves place 2 and arrives at place 1. Arriving at the waypoint the craft heads
    // for does not end the wait; only the place being left counts.
    waypoint_step(8, false);
    EXPECT_EQ(entry.wait_until, 500) << "the craft does not head for the third waypoint";
    // Now the selection leaves place 1, which is both a WAIT and the place the craft heads for, so
    // the wait is cleared.
    waypoint_step(8, true);
    EXPECT_EQ(entry.wait_until, 0);
}

TEST_F(WaypointSetTest, CycleWalksTheListOfTheSetsCraft)
{
    // One press of the cycle key on the selected waypoint, with the action expected afterwards.
    struct cycle_case {
        const char* name;
        int set;
        uint8_t action;
        bool forward;
        uint8_t after;
    };
    // The list depends on the set number, and both ends wrap round. Fighters wrap between 201 and
    // 245, whereas the team and vehicle lists wrap between 201 and 237. An action that is missing
    // from the list has no neighbour and is kept, and an empty place becomes PROCEED whatever the
    // direction.
    const std::vector<cycle_case> cases{
        {"fighter forward", waypoint_test_fighter_set, 204, true, 203},
        {"fighter forward from the last", waypoint_test_fighter_set, 245, true, 201},
        {"fighter back from the first", waypoint_test_fighter_set, 201, false, 245},
        {"capital ship back", 0, 245, false, 237},
        {"team forward from the last", 49, 237, true, 201},
        {"vehicle back from the first", 33, 201, false, 237},
        {"an action not in the list stays", waypoint_test_fighter_set, 231, true, 231},
        {"an empty place becomes PROCEED", waypoint_test_fighter_set, WAYPOINT_EMPTY, false, WAYPOINT_PROCEED},
        {"set 65 has no list", 65, 203, true, 203},
        {"set 66 has no list", 66, 203, false, 203},
    };
    for (const cycle_case& c : cases) {
        SCOPED_TRACE(c.name);
        waypoint_set_reset(c.set);
        waypoint_set& entry = waypoint_sets[c.set];
        entry.action[0] = c.action;
        entry.selected = 0;
        waypoint_cycle_action(c.set, c.forward);
        EXPECT_EQ(entry.action[0], c.after);
    }

    // The fixture reset left set 2 without a selection, so there is no waypoint for the cycle to
    // change.
    waypoint_set& unselected = filled(2, {203});
    waypoint_cycle_action(2, true);
    EXPECT_EQ(unselected.action[0], 203) << "nothing selected";
}

TEST_F(WaypointSetTest, ActionListsEndWithZeroAndSkipSetsWithoutCraft)
{
    const uint8_t* const shuttles = waypoint_action_list(waypoint_test_shuttle_set);
    ASSERT_NE(shuttles, nullptr);
    // The closing 0 is part of the expected values, so the comparison also proves that the list
    // ends where it should.
    const std::vector<uint8_t> plain{201, 209, 233, 212, 235, 216, 213, 217, 211, 202, 237, 245, 0};
    EXPECT_EQ(std::vector<uint8_t>(shuttles, shuttles + plain.size()), plain)
        << "a capital ship without craft classes offers no drone or vehicle actions";
    // Comparing pointers, not contents, shows that both sets use the same list. Rebuilding it
    // therefore changes the actions of both.
    EXPECT_EQ(waypoint_action_list(32), shuttles);
    EXPECT_EQ(waypoint_action_list(65), nullptr);
    EXPECT_EQ(waypoint_action_list(66), nullptr);
    EXPECT_EQ(waypoint_action_list(-1), nullptr);
    EXPECT_EQ(waypoint_action_list(67), nullptr);

    // These actions need something to act on, while those in the second loop, including the 0 that
    // ends a list, do not.
    for (const int code : {203, 204, 209, 216, 227, 228, 229, 230, 233, 234, 243})
        EXPECT_TRUE(waypoint_action_has_target(code)) << code;
    for (const int code : {201, 202, 205, 210, 231, 245, 0})
        EXPECT_FALSE(waypoint_action_has_target(code)) << code;
}

TEST_F(WaypointSetTest, ShuttlesCollectOneCraftPerClassTheCapitalShipCarries)
{
    // The carrier holds two craft classes, shuttle and fighter. They are what makes the longer
    // list below differ from the plain one.
    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                        "    CRAFTS { shuttle, alliance, LANDER.3D, 0, 5 }\n"
                        "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n}\n");
    // Loading a file resolves the craft lists; a parsed text leaves that to the caller.
    const_cast<AssetClass*>(asset_manager.get(0))->resolveCrafts(asset_manager);
    auto record = std::make_unique<GAMER_CLASS>();
    // The model name has to match the ASSET line in the text above, because that is the link
    // between the gamer record and the carrier's class.
    std::snprintf(record->assetModel, sizeof record->assetModel, "SHIP.3D");
    gamer = record.get();

    // SetUp built the lists before the carrier and the gamer record existed, so they have to be
    // built again to pick up its craft.
    waypoint_action_lists_init();

    // Compared with the list without craft classes, nine codes from 215 to 219 are added between
    // 233 and 212; the rest keeps its order.
    const std::vector<uint8_t> expected{201, 209, 233, 215, 222, 223, 224, 225, 188, 214, 218, 219,
                                        212, 235, 216, 213, 217, 211, 202, 237, 245, 0};
    const uint8_t* const list = waypoint_action_list(waypoint_test_shuttle_set);
    EXPECT_EQ(std::vector<uint8_t>(list, list + expected.size()), expected);
    waypoint_set& entry = filled(waypoint_test_shuttle_set, {188});
    entry.selected = 0;
    // Both 188 and 214 are among the added codes, so this step works only if cycling uses the
    // rebuilt list.
    waypoint_cycle_action(waypoint_test_shuttle_set, true);
    EXPECT_EQ(entry.action[0], 214);

    // The global pointer must be cleared before the local record is destroyed. The lists are
    // rebuilt last because they derive from both the record and the asset data, and later tests
    // expect the plain ones.
    gamer = nullptr;
    asset_manager.parse("");
    waypoint_action_lists_init();
}

TEST_F(WaypointSetTest, TargetsGoToTheSelectedPlaceOnly)
{
    ::region somewhere{};
    auto target = std::make_unique<dynamic>();
    waypoint_set& entry = filled(9, {201, 201});
    // Both marks are set beforehand so that the test can see a new target clear them. A mark left
    // standing would keep the terrain height from being looked up for the new target.
    entry.height_done[0] = entry.height_done[1] = 1;

    waypoint_set_object(&somewhere, 9, target.get());
    EXPECT_EQ(entry.kind[0], WAYPOINT_FIXED) << "nothing selected";

    entry.selected = 1;
    waypoint_set_object(&somewhere, 9, target.get());
    EXPECT_EQ(entry.kind[1], WAYPOINT_OBJECT);
    EXPECT_EQ(entry.object_at(1), target.get());
    EXPECT_EQ(entry.region[1], &somewhere);
    EXPECT_EQ(entry.height_done[1], 0);

    entry.selected = 0;
    // The caller gives only x and y, as from a map; the stored altitude is always
    // waypoint_map_altitude.
    waypoint_set_position(&somewhere, 9, 25.0, -40.0);
    EXPECT_EQ(entry.kind[0], WAYPOINT_FIXED);
    EXPECT_EQ(entry.pos[0].x, 25.0);
    EXPECT_EQ(entry.pos[0].y, -40.0);
    EXPECT_EQ(entry.pos[0].z, waypoint_map_altitude);
    EXPECT_EQ(entry.height_done[0], 0);
    EXPECT_EQ(entry.object_at(0), nullptr);
}

// A fixed point is answered with its own x and y but the asker's z, an object waypoint with the
// object's full position, and a place without a target with x = 0 at the asker's altitude.
TEST_F(WaypointSetTest, PositionsAnswerTheAskersAltitudeForFixedPoints)
{
    ::region space{};
    auto asker = std::make_unique<dynamic>();
    asker->region = &space;
    asker->pos = {0.0, 0.0, 777.0};
    auto target = std::make_unique<dynamic>();
    target->pos = {10.0, 20.0, 30.0};
    // The fraction shows that the radius is cut, not rounded: 42.7 is answered as 42. Places
    // without an object answer 100.
    target->radius = 42.7f;
    waypoint_set& entry = waypoint_sets[10];
    entry.action[0] = entry.action[1] = entry.action[2] = WAYPOINT_PROCEED;
    entry.selected = 0;
    waypoint_set_position(&space, 10, 5.0, 6.0);
    entry.kind[1] = WAYPOINT_OBJECT;
    entry.object[1] = target.get();
    entry.kind[2] = WAYPOINT_NONE;

    const vec3d fixed = entry.position_of(*asker, 0);
    EXPECT_EQ(fixed.x, 5.0);
    EXPECT_EQ(fixed.y, 6.0);
    EXPECT_EQ(fixed.z, 777.0) << "1524 is stored, the asker's altitude answered";
    EXPECT_EQ(entry.pos[0].z, waypoint_map_altitude);
    const vec3d object = entry.position_of(*asker, 1);
    EXPECT_EQ(object.z, 30.0);
    const vec3d none = entry.position_of(*asker, 2);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.z, 777.0);

    EXPECT_EQ(entry.radius_at(1), 42);
    EXPECT_EQ(entry.radius_at(0), 100);
    entry.object[1] = nullptr;
    EXPECT_EQ(entry.radius_at(1), 100) << "an object waypoint without its object";
}

TEST_F(WaypointSetTest, OnASurfaceTheTerrainRaisesAnObjectWaypointOnce)
{
    // The scripted heights are needed for the whole test, so this object has to outlive every
    // position query below.
    test_support::ScriptedTerrain terrain;
    ::region surface{};
    surface.surface_kind = 7;
    auto asker = std::make_unique<dynamic>();
    asker->region = &surface;
    asker->pos = {0.0, 0.0, 50.0};
    auto target = std::make_unique<dynamic>();

    // The field first_z is the altitude answered by the first query, and marked tells whether that
    // query set height_done.
    struct surface_case {
        const char* name;
        uint8_t kind;
        double x;
        double first_z;
        uint8_t marked;
    };
    // The plateau is 500 m high, the sea below 0 and beyond the map edge the terrain does not answer.
    const std::vector<surface_case> cases{
        {"object on the plateau", WAYPOINT_OBJECT, 6000.0, 510.0, 1},
        {"object at sea", WAYPOINT_OBJECT, -100.0, 10.0, 1},
        {"object off the map", WAYPOINT_OBJECT, 20000.0, 10.0, 0},
        {"fixed point on the plateau", WAYPOINT_FIXED, 6000.0, 50.0, 1},
    };
    for (const surface_case& c : cases) {
        SCOPED_TRACE(c.name);
        waypoint_set_reset(11);
        waypoint_set& entry = waypoint_sets[11];
        entry.action[0] = WAYPOINT_PROCEED;
        entry.kind[0] = c.kind;
        entry.object[0] = target.get();
        // Point and object share one position, so a case differs only in the kind that selects
        // between them.
        entry.pos[0] = target->pos = {c.x, 0.0, 10.0};
        EXPECT_EQ(entry.position_of(*asker, 0).z, c.first_z);
        EXPECT_EQ(entry.height_done[0], c.marked);
        if (c.marked != 0) {
            // The second query no longer adds the terrain, so the object waypoint falls back from
            // 510 to the object's own 10.
            EXPECT_EQ(entry.position_of(*asker, 0).z, c.kind == WAYPOINT_OBJECT ? 10.0 : 50.0) << "looked up once";
        }
        EXPECT_EQ(target->pos.z, 10.0) << "the object itself is not moved";
    }
}

TEST_F(WaypointSetTest, ProgressMovesOnOnlyWithAWaypointBeyondTheNext)
{
    // One call of advance, with its return value and the place counted as last reached afterwards.
    struct advance_case {
        const char* name;
        std::vector<uint8_t> actions;
        int8_t active;
        bool moved;
        int8_t active_after;
    };
    // The craft heads for active + 1, and active moves on only if place active + 2 is used as
    // well. With three waypoints, -1 becomes 0, but 1 stays because nothing follows place 2.
    // REPEAT as the next waypoint sets active to -1, so the craft heads for place 0 again.
    const std::vector<advance_case> cases{
        {"two ahead", {201, 202, 203}, -1, true, 0},
        {"one ahead", {201, 202, 203}, 1, false, 1},
        {"the last reached", {201, 202, 203}, 2, false, 2},
        {"REPEAT ahead starts over", {201, 202, WAYPOINT_REPEAT}, 1, true, -1},
        {"the eighth ahead", {201, 201, 201, 201, 201, 201, 201, 201}, 6, false, 6},
        {"an empty set", {}, -1, false, -1},
    };
    for (const advance_case& c : cases) {
        SCOPED_TRACE(c.name);
        waypoint_set_reset(12);
        waypoint_set& entry = filled(12, c.actions);
        entry.active = c.active;
        EXPECT_EQ(entry.advance(), c.moved);
        EXPECT_EQ(entry.active, c.active_after);
    }
}

TEST_F(WaypointSetTest, StepBackHeadsForTheWaypointLastReached)
{
    // One call of step_back. The field done is its return value, which is false only for the empty
    // set.
    struct back_case {
        const char* name;
        std::vector<uint8_t> actions;
        int8_t active;
        bool done;
        int8_t active_after;
    };
    // Lowering active by one makes the waypoint last reached the next one again: from 2 it becomes
    // 1, and the craft heads for place 2. With none reached the walk wraps: four waypoints give 2,
    // so the craft heads for place 3, the last.
    const std::vector<back_case> cases{
        {"from the third", {201, 202, 203, 204}, 2, true, 1},
        {"from the first", {201, 202, 203, 204}, 0, true, -1},
        {"none reached heads for the last", {201, 202, 203, 204}, -1, true, 2},
        {"none reached with all eight", {201, 201, 201, 201, 201, 201, 201, 201}, -1, true, 6},
        {"an empty set", {}, -1, false, -1},
    };
    for (const back_case& c : cases) {
        SCOPED_TRACE(c.name);
        waypoint_set_reset(13);
        waypoint_set& entry = filled(13, c.actions);
        entry.active = c.active;
        EXPECT_EQ(entry.step_back(), c.done);
        EXPECT_EQ(entry.active, c.active_after);
    }
}

TEST_F(WaypointSetTest, LandingTimesCountOnlyOnPlanetSurfaces)
{
    ::region surface{};
    surface.surface_kind = 5;
    ::region space{};
    struct dwell_case {
        ::region* where;
        uint8_t action;
        int32_t ms;
    };
    // The times are in milliseconds: five minutes for the first group and ten seconds for the
    // second. Actions 201 and 231 have no time even on a surface, and 216 and 245 lose theirs in
    // space.
    const std::vector<dwell_case> cases{
        {&surface, 176, 300000}, {&surface, 199, 300000}, {&surface, 216, 300000}, {&surface, 230, 300000},
        {&surface, 202, 10000},  {&surface, 212, 10000},  {&surface, 215, 10000},  {&surface, 245, 10000},
        {&surface, 201, 0},      {&surface, 231, 0},      {&space, 216, 0},        {&space, 245, 0},
    };
    for (const dwell_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << int{c.action});
        waypoint_set_reset(14);
        waypoint_set& entry = filled(14, {201, c.action});
        // The region is taken from the waypoint ahead, place 1, so only that place gets one.
        entry.region[1] = c.where;
        entry.active = 0;
        EXPECT_EQ(entry.next_action(), c.action);
        EXPECT_EQ(entry.dwell_ms(), c.ms);
    }
    waypoint_set& entry = waypoint_sets[14];
    // The next place would be 8, outside the arrays, so the answer has to come from a range check
    // and not from a read.
    entry.active = 7;
    EXPECT_EQ(entry.next_action(), WAYPOINT_EMPTY) << "nothing after the eighth";
    EXPECT_EQ(entry.dwell_ms(), 0);
}

TEST_F(WaypointSetTest, ARemovedObjectLeavesFixedWaypointsWhereItWas)
{
    ::region old_home{};
    ::region new_home{};
    auto removed = std::make_unique<dynamic>();
    removed->pos = {1.0, 2.0, 3.0};
    removed->region = &new_home;
    auto other = std::make_unique<dynamic>();
    waypoint_set& first = filled(15, {201, 203});
    waypoint_set& second = filled(16, {201, 201, 201});
    first.kind[1] = second.kind[0] = second.kind[2] = WAYPOINT_OBJECT;
    first.object[1] = second.object[0] = removed.get();
    second.object[2] = other.get();
    // The waypoint remembers a different region from the one the object is in, which shows that
    // the release takes over the object's current region.
    first.region[1] = &old_home;
    // Past the first empty place nothing is looked at.
    first.kind[3] = WAYPOINT_OBJECT;
    first.object[3] = removed.get();

    waypoints_release_object(removed.get());

    // Both sets followed the same object, so one release has to convert the waypoints in every
    // set, not just in the first that matches.
    for (const auto& [entry, place] : {std::pair{&first, 1}, std::pair{&second, 0}}) {
        EXPECT_EQ(entry->kind[place], WAYPOINT_FIXED);
        EXPECT_EQ(entry->object_at(place), nullptr);
        EXPECT_EQ(entry->pos[place].x, 1.0);
        EXPECT_EQ(entry->pos[place].z, 3.0);
        EXPECT_EQ(waypoint_set_region(*entry, place), &new_home) << "the point lies in the object's region";
    }
    // A waypoint on another object in the same set keeps its target.
    EXPECT_EQ(second.object_at(2), other.get());
    EXPECT_EQ(first.kind[3], WAYPOINT_OBJECT);
}

TEST_F(WaypointSetTest, ObjectsFollowTheirSlotsSetOrTheirCrewEntry)
{
    auto craft = std::make_unique<dynamic>();
    // Slot 3 leads to set 3. That set is still empty at this point, so the craft gets no set until
    // the first waypoint has been placed.
    craft->slot = 3;
    craft->crew_index = -1;
    EXPECT_EQ(craft->waypoint_set(), nullptr) << "an unplaced first waypoint";
    waypoint_set& slot_set = filled(3, {201, 205});
    // An active value below -1 is out of range. Asking for the set corrects it to -1, so the query
    // also writes to the set.
    slot_set.active = -5;
    EXPECT_EQ(craft->waypoint_set(), &slot_set);
    EXPECT_EQ(slot_set.active, -1);
    EXPECT_EQ(craft->waypoint_action_at(1), 205);
    EXPECT_EQ(craft->waypoint_action_at(8), 0);

    auto person = std::make_unique<dynamic>();
    person->slot = -1;
    // Without a craft slot the set comes from person_waypoint_set at the crew index. That entry is
    // -1 after the reset and so names no set.
    person->crew_index = 40;
    EXPECT_EQ(person->waypoint_set(), nullptr);
    EXPECT_EQ(person->waypoint_action_at(0), 0) << "only craft slots have actions of their own";
    // The value stored for the person and the set it should lead to. Sets 33, 66 and 0 are empty
    // here and are returned all the same, unlike an empty set reached through a craft slot.
    struct crew_case {
        int8_t entry;
        ::waypoint_set* expected;
    };
    // An entry is a signed byte: anything from 67 on names no set.
    for (const crew_case& c : std::vector<crew_case>{{33, &waypoint_sets[33]}, {66, &waypoint_sets[66]},
                                                     {0, &waypoint_sets[0]}, {67, nullptr}, {127, nullptr},
                                                     {-1, nullptr}, {-128, nullptr}}) {
        person_waypoint_set[40] = c.entry;
        EXPECT_EQ(person->waypoint_set(), c.expected) << int{c.entry};
    }
    // The full reset also clears the persons' entries, so nobody keeps following a set that has
    // been emptied.
    waypoint_sets_reset_all();
    EXPECT_EQ(person_waypoint_set[40], -1);
}

TEST_F(WaypointSetTest, IndexesOutsideTheSetsDoNothing)
{
    // The values -1 and 67 lie directly beside the valid range 0 to 66, and the others lie further
    // out.
    for (const int set : {-1, -100, 67, 127, 1000}) {
        SCOPED_TRACE(set);
        EXPECT_EQ(waypoint_insert(set), -1);
        // Calls without an expectation pass by returning normally. The null region and object
        // below must not matter, since the index is refused.
        waypoint_delete(set);
        waypoint_step(set, true);
        waypoint_set_current(set, 0);
        waypoint_cycle_action(set, true);
        waypoint_set_position(nullptr, set, 1.0, 2.0);
        waypoint_set_object(nullptr, set, nullptr);
        waypoint_set_reset(set);
        EXPECT_EQ(waypoint_current(set), -1);
        EXPECT_EQ(waypoint_count(set), 0);
        EXPECT_EQ(waypoint_current_action(set), 0);
        // The names come back as empty strings, not as null, so a caller can print them without a
        // check.
        EXPECT_STREQ(waypoint_action_name(set, 0), "");
        EXPECT_STREQ(waypoint_current_action_name(set), "");
    }
}

TEST_F(WaypointSetTest, QueriesReadTheSelectedWaypoint)
{
    filled(18, {201, 232, 245});
    EXPECT_EQ(waypoint_count(18), 3);
    EXPECT_EQ(waypoint_current_action(18), 0) << "nothing selected";
    EXPECT_STREQ(waypoint_current_action_name(18), "");
    waypoint_set_current(18, 2);
    EXPECT_EQ(waypoint_current(18), 2);
    EXPECT_EQ(waypoint_current_action(18), 245);
    // Without a language table a key reads as itself.
    EXPECT_STREQ(waypoint_current_action_name(18), "INFO_WP_LAND");
    // Code 232 has no name of its own and gets this fallback text.
    EXPECT_STREQ(waypoint_action_name(18, 1), "UNASSIGNED");
    EXPECT_STREQ(waypoint_action_name(18, 0), "INFO_WS_PROCEED");
    // Place 9 is ignored and the old selection stays, whereas place 8, one past the last, is
    // accepted below. Code that reads the selection must therefore cope with 8 as well as with -1.
    waypoint_set_current(18, 9);
    EXPECT_EQ(waypoint_current(18), 2) << "no such place";
    waypoint_set_current(18, 8);
    EXPECT_EQ(waypoint_current_action(18), 0) << "past the last place names no waypoint";
}

}  // namespace
