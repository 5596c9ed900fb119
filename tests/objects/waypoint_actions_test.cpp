// What a craft does at its waypoints and how it moves on along its waypoint set.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "world/waypoint_sets.h"

namespace {

// The values double as indexes into object_types, so they must keep the order in which SetUp hands
// the types to the kit.
enum : int16_t {
    WAYPOINT_KIT_NONE,
    WAYPOINT_KIT_FIGHTER,   // type 22, flies
    WAYPOINT_KIT_SHUTTLE,   // type 20, flies
    WAYPOINT_KIT_VEHICLE,   // type 18
    WAYPOINT_KIT_CARRIER,   // type 24
};

// First craft slots of the shuttles and of the vehicles. Record n of a kind belongs to slot base +
// n, so slot 17 is shuttle record 0 and slot 37 is vehicle record 4.
constexpr int waypoint_kit_shuttle = 17;
constexpr int waypoint_kit_vehicle = 33;

// Builds a small world of five types, two regions and a crew record. The waypoint code works on
// tables and variables that outlive a test, such as craft_slots, waypoint_sets, game_minute and
// player_craft, so SetUp and TearDown put them back to a known state.
class WaypointActionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES),
                    object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE, OBJDEF_FLAG_FLIES), object_type("ATV.3D", 18),
                    object_type("CARRIER.3D", OBJTYPE_CARRIER)});
        kit_.regions({"Sol", "Terra"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        terra_ = kit_.region_named("Terra");
        // Sets Terra apart as the place on a planet; Sol keeps its default and stands for open
        // space in the delivery test.
        terra_->surface_kind = 7;
        for (int i = 0; i < craft_records_per_kind; ++i) {
            crew_.record->shuttles[i].init(i);
            crew_.record->vehicles[i].init(i);
        }
        waypoint_sets_reset_all();
        game_minute = 0;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        comm_messages_flush();
        waypoint_sets_reset_all();
        // Would otherwise still point at this test's craft when the next test starts.
        player_craft = nullptr;
        game_minute = 0;
    }

    // Craft slot n as a live, active craft of the type in the region.
    static dynamic& slot(int n, int16_t type, ::region* where)
    {
        // The slot is a table entry that is reused and not cleared. Fields not set here, such as
        // ai_state, order, target and autopilot, keep what an earlier use left in them, so a test
        // that depends on one sets it itself.
        craft_slot& craft = craft_slots[n];
        craft.objdef_index = type;
        craft.objdef = &object_types[type];
        craft.flags = DYN_FLAG_LIVE;
        craft.status = STATUS_ACTIVE;
        craft.region = where;
        // -1 stands for no crew member; the test of the last waypoint puts 80 here for the craft
        // that is one.
        craft.crew_index = -1;
        craft.deploy_state = 1;
        frame3d_identity(craft.orient);
        return craft;
    }

    // Fills set n with fixed waypoints of the actions in the region, heading for the first.
    static waypoint_set& plan(int n, const std::vector<uint8_t>& actions, ::region* where)
    {
        // The loop below writes just the first actions.size() entries, so the reset has to remove
        // what a longer earlier plan left behind them.
        waypoint_set_reset(n);
        waypoint_set& set = waypoint_sets[n];
        for (size_t i = 0; i < actions.size(); ++i) {
            set.kind[i] = WAYPOINT_FIXED;
            set.action[i] = actions[i];
            set.region[i] = where;
            set.pos[i] = {1000.0 * static_cast<double>(i), 0.0, 0.0};
        }
        // The craft heads for entry active + 1, so -1 sends it to entry 0 and makes
        // waypoint_action carry out action[0].
        set.active = -1;
        return set;
    }

    // Crew member `id` aboard shuttle 1, a marine of the space force or of another kind.
    void board_shuttle(int16_t id, bool space_force)
    {
        // place() needs the position in the crew record as well as the id. The delivery test uses
        // the same mapping to empty the entry again.
        const int position = crew_position_of_slot(id);
        if (space_force)
            crew_.place<MARINE3_CLASS>(position, id, ASSIGN_SC, -1);
        else
            crew_.place<MARINE1_CLASS>(position, id, ASSIGN_SC, -1);
    }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit crew_;
    ::region* sol_ = nullptr;
    ::region* terra_ = nullptr;
};

struct waypoint_action_case {
    uint8_t action;
    // 0 means the craft stays at this waypoint, 1 and 2 that the action is done with.
    int result;
    uint8_t state;  // the AI state afterwards (it starts in WAYFOLLOW)
    bool settles;   // velocity halved and goal range 0
};

TEST_F(WaypointActionsTest, EachActionReportsWhetherTheCraftStaysOrIsDone)
{
    // The two settling actions are also the two that return 0, and of these just 237 changes the
    // AI state.
    const waypoint_action_case cases[] = {
        {WAYPOINT_PROCEED, 1, AI_STATE_WAYFOLLOW, false},
        {230, 1, AI_STATE_WAYFOLLOW, false},
        {176, 1, AI_STATE_WAYFOLLOW, false},
        {212, 2, AI_STATE_WAYFOLLOW, false},  // an empty hold drops no pod
        {214, 2, AI_STATE_WAYFOLLOW, false},
        {215, 2, AI_STATE_WAYFOLLOW, false},
        {237, 0, AI_STATE_HALT, true},
        {245, 0, AI_STATE_WAYFOLLOW, true},
    };
    dynamic& shuttle = slot(waypoint_kit_shuttle, WAYPOINT_KIT_SHUTTLE, terra_);
    for (const waypoint_action_case& c : cases) {
        SCOPED_TRACE(int{c.action});
        waypoint_set& set = plan(waypoint_kit_shuttle, {c.action, WAYPOINT_PROCEED}, terra_);
        shuttle.ai_state = AI_STATE_WAYFOLLOW;
        // Set again for each case, because settling changes them: 40 becomes 20, -8 becomes -4 and
        // the range of 500 becomes 0. Halving these numbers is exact in floating point, so plain
        // equality holds.
        shuttle.vel = {40.0, 0.0, -8.0};
        shuttle.goal_range = 500.0f;

        EXPECT_EQ(shuttle.waypoint_action(&set), c.result);

        EXPECT_EQ(shuttle.ai_state, c.state);
        EXPECT_EQ(shuttle.vel.x, c.settles ? 20.0 : 40.0);
        EXPECT_EQ(shuttle.vel.z, c.settles ? -4.0 : -8.0);
        EXPECT_EQ(shuttle.goal_range, c.settles ? 0.0f : 500.0f);
        EXPECT_EQ(set.active, -1) << "the action leaves the set where it is";
    }
}

TEST_F(WaypointActionsTest, CollectCodesNameTheirVehicleInTwoBlocks)
{
    // The lower block counts from 184 and the upper one from 222: 188 - 184 is vehicle 4, 199 -
    // 184 is vehicle 15, and 225 - 222 is vehicle 3.
    const struct {
        uint8_t action;
        int vehicle;
    } cases[] = {{188, 4}, {199, 15}, {222, 0}, {225, 3}};
    dynamic& shuttle = slot(waypoint_kit_shuttle, WAYPOINT_KIT_SHUTTLE, terra_);
    // All the vehicles are live in the shuttle's region, so a wrongly decoded action would find
    // some other vehicle and show up in the checks.
    for (int v = 0; v < craft_records_per_kind; ++v)
        slot(waypoint_kit_vehicle + v, WAYPOINT_KIT_VEHICLE, terra_);
    for (const auto& c : cases) {
        waypoint_set& set = plan(waypoint_kit_shuttle, {c.action}, terra_);
        const int shuttle_index = waypoint_kit_shuttle - 17;
        // The shuttle still carries the vehicle of the case before, so its hold is emptied first.
        crew_.record->shuttles[shuttle_index].vehicle = carried_none;
        crew_.record->vehicles[c.vehicle].state = CRAFT_DEPLOYED;
        EXPECT_EQ(shuttle.waypoint_action(&set), 1);
        // Collecting shows in two places: the vehicle's deploy_state drops from 1 to 0, and the
        // shuttle's record holds the vehicle's number.
        EXPECT_EQ(craft_slots[waypoint_kit_vehicle + c.vehicle].deploy_state, 0) << int{c.action};
        EXPECT_EQ(crew_.record->shuttles[shuttle_index].vehicle, c.vehicle) << int{c.action};
    }
}

TEST_F(WaypointActionsTest, AWaitingCraftAsksForOrdersEverySecondMinute)
{
    dynamic& fighter = slot(2, WAYPOINT_KIT_FIGHTER, sol_);
    waypoint_set& set = plan(2, {WAYPOINT_WAIT, WAYPOINT_PROCEED}, sol_);
    int reports = 0;
    std::vector<int> minutes;
    // Three frames in each minute check that a report is not repeated within its minute: 18 calls
    // must give three reports.
    for (game_minute = 10; game_minute <= 15; ++game_minute) {
        for (int frame = 0; frame < 3; ++frame) {
            // Cleared before each call, so that the count tells what this one frame said.
            clear_recorded_calls();
            EXPECT_EQ(fighter.waypoint_action(&set), 0) << "a wait never ends on its own";
            if (recorded_count("comm_message") != 0) {
                ++reports;
                minutes.push_back(game_minute);
                EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"FC2 DYN_TAC_ORDERS?"});
            }
        }
    }
    EXPECT_EQ(minutes, (std::vector<int>{10, 12, 14}));
    EXPECT_EQ(reports, 3);
}

TEST_F(WaypointActionsTest, TheAwaitingOrdersReportCarriesTheCallSignOfTheFleetCraft)
{
    // The number in a call sign counts from the first slot of its kind: slot 40 is 40 - 33 + 1 =
    // 8, hence OC8. Slot 66 has no call sign, which leaves the text with its leading space.
    const struct {
        int slot;
        const char* text;
    } cases[] = {{0, "CC DYN_TAC_ORDERS?"}, {2, "FC2 DYN_TAC_ORDERS?"}, {17, "SC1 DYN_TAC_ORDERS?"},
                 {40, "OC8 DYN_TAC_ORDERS?"}, {64, "TEAM16 DYN_TAC_ORDERS?"}, {66, " DYN_TAC_ORDERS?"}};
    for (const auto& c : cases) {
        clear_recorded_calls();
        craft_slots[c.slot].report_awaiting_orders();
        EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{c.text}) << c.slot;
    }
    dynamic stranger;
    // A craft with slot -1 has no place in the slot table and must stay silent.
    stranger.slot = -1;
    clear_recorded_calls();
    stranger.report_awaiting_orders();
    EXPECT_TRUE(test_support::comm_texts_asked().empty()) << "only the player's fleet reports";
}

// On a planet an ordinary marine may go out, in space one of the space force. One such member is
// enough, wherever he stands in the list, and without one the action gives 2 and changes nothing.
struct deliver_team_case {
    const char* what;
    bool on_surface;
    std::vector<bool> aboard;   // space-force marine or not, crew ids 77, 78, ...
    int result;
};

TEST_F(WaypointActionsTest, ATeamIsDeliveredWhenOneOfItsMembersMayGoOutHere)
{
    const deliver_team_case cases[] = {
        {"a marine on a planet", true, {false}, 0},
        {"the space force stays aboard on a planet", true, {true}, 2},
        {"a marine behind a space-force marine", true, {true, false}, 0},
        {"the space force goes out in space", false, {false, true}, 0},
        {"a marine stays aboard in space", false, {false}, 2},
        {"nobody aboard", true, {}, 2},
    };
    for (const deliver_team_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic& shuttle = slot(waypoint_kit_shuttle, WAYPOINT_KIT_SHUTTLE, c.on_surface ? terra_ : sol_);
        for (size_t i = 0; i < c.aboard.size(); ++i)
            board_shuttle(static_cast<int16_t>(crew_first_marine + i), c.aboard[i]);
        waypoint_set& set = plan(waypoint_kit_shuttle, {213}, shuttle.region);
        shuttle.ai_state = AI_STATE_LANDING_OPS;
        // Starts at 0 so that the 500 can come from this call alone. A refused delivery must leave
        // both the charge and the AI state as they were.
        shuttle.gun_charge = 0;

        EXPECT_EQ(shuttle.waypoint_action(&set), c.result);

        EXPECT_EQ(shuttle.ai_state, c.result == 0 ? AI_STATE_DEPLOY_TEAM : AI_STATE_LANDING_OPS);
        EXPECT_EQ(shuttle.gun_charge, c.result == 0 ? 500 : 0);
        // Removes the marines by the ids they boarded with. Otherwise they would still be aboard
        // in the next case, and the one with nobody aboard could not give 2.
        for (size_t i = 0; i < c.aboard.size(); ++i)
            crew_.record->crew[static_cast<size_t>(crew_position_of_slot(crew_first_marine + static_cast<int>(i)))]
                .reset();
    }
}

TEST_F(WaypointActionsTest, AdvancingHeadsForTheNextWaypointAndItsObject)
{
    dynamic& fighter = slot(2, WAYPOINT_KIT_FIGHTER, sol_);
    dynamic beacon;
    waypoint_set& set = plan(2, {WAYPOINT_PROCEED, WAYPOINT_PROCEED, WAYPOINT_PROCEED}, sol_);
    // Just entry 1 is tied to an object, so the target must appear while the craft heads for entry
    // 1 and go again when it heads for entry 2.
    set.kind[1] = WAYPOINT_OBJECT;
    set.object[1] = &beacon;

    EXPECT_EQ(fighter.waypoint_advance(&set, -1), 2);
    EXPECT_EQ(set.active, 0);
    EXPECT_EQ(fighter.target, &beacon);

    // active steps from 0 to 1, which equals the start index passed in, so the answer is 1. The
    // first call stepped from -1 to 0 with start index -1 and got 2.
    EXPECT_EQ(fighter.waypoint_advance(&set, 1), 1) << "back at the waypoint the frame started from";
    EXPECT_EQ(set.active, 1);
    EXPECT_EQ(fighter.target, nullptr) << "a fixed point has no object";
}

TEST_F(WaypointActionsTest, RepeatStartsTheSetOver)
{
    dynamic& fighter = slot(2, WAYPOINT_KIT_FIGHTER, sol_);
    dynamic beacon;
    // With active at 1 the advance meets the REPEAT in entry 2 and puts active back to -1, heading
    // for entry 0 and its beacon. A start index of 1 differs from the new -1 and gives 2; a start
    // index of -1 equals it and gives 1.
    const struct {
        int start_index;
        int result;
    } cases[] = {{1, 2}, {-1, 1}};
    for (const auto& c : cases) {
        waypoint_set& set = plan(2, {WAYPOINT_PROCEED, WAYPOINT_PROCEED, WAYPOINT_REPEAT}, sol_);
        set.kind[0] = WAYPOINT_OBJECT;
        set.object[0] = &beacon;
        set.active = 1;
        EXPECT_EQ(fighter.waypoint_advance(&set, c.start_index), c.result) << c.start_index;
        EXPECT_EQ(set.active, -1);
        EXPECT_EQ(fighter.target, &beacon);
    }
}

// One craft at the end of its set. Who flies it, where the player's person is and whether the
// craft is a crew member decide between holding, docking, giving up the autopilot and asking for
// recall.
struct set_end_case {
    const char* what;
    int slot;
    int16_t type;
    bool player_flies;
    int player_room;     // the player's own person's room, -1 none
    int16_t crew_index;
    int result;
    uint8_t order;       // afterwards (it starts with SAD)
    uint8_t autopilot;   // afterwards (it starts with 3)
    // Null skips the check of the messages, which is not the same as the empty text.
    const char* said;    // "" for nothing said by the ship computer
};

TEST_F(WaypointActionsTest, AtTheLastWaypointTheCraftHoldsGoesHomeOrHandsBackTheControls)
{
    // Room 3 counts as the bridge and room 12 does not. The command craft hands back the controls
    // with the player in room 3 and otherwise holds, while the player's fighter hands them back
    // with no person placed at all.
    const set_end_case cases[] = {
        {"the command craft with the player off the bridge", 0, WAYPOINT_KIT_CARRIER, true, 12, -1, 0, ORDER_HOLD, 3,
         "SYS_NO_WAYPOINTS"},
        {"the command craft with nobody to fly it", 0, WAYPOINT_KIT_CARRIER, true, -1, -1, 0, ORDER_HOLD, 3,
         "SYS_NO_WAYPOINTS"},
        {"the command craft with the player on the bridge", 0, WAYPOINT_KIT_CARRIER, true, 3, -1, 0, ORDER_SAD, 0,
         "SYS_NO_WAYPOINTS_AP"},
        {"the player's fighter", 1, WAYPOINT_KIT_FIGHTER, true, -1, -1, 0, ORDER_SAD, 0, "SYS_NO_WAYPOINTS_AP"},
        {"a wingman flies home", 2, WAYPOINT_KIT_FIGHTER, false, -1, -1, 1, ORDER_DOCK, 3, nullptr},
        {"a crew member asks to be recalled", 50, WAYPOINT_KIT_VEHICLE, false, -1, 80, 1, ORDER_HOLD, 3, ""},
    };
    // Built once, outside the loop: it is the craft of the first three cases and the launcher in
    // all of them.
    dynamic& carrier = slot(0, WAYPOINT_KIT_CARRIER, sol_);
    for (const set_end_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A room of -1 places no person. The reset at the end of the loop body takes the person
        // out again, so that the next case starts without one.
        if (c.player_room >= 0)
            crew_.place<ALTER_EGO_CLASS>(0, 0, ASSIGN_ON_STATION, -1).locationId = static_cast<int16_t>(c.player_room);
        dynamic& craft = c.slot == 0 ? carrier : slot(c.slot, c.type, sol_);
        craft.launcher = &carrier;
        craft.crew_index = c.crew_index;
        // Known starting values for the order, the recall flag and the autopilot, so that a field
        // the call leaves alone can be told from one it sets.
        craft.order = ORDER_SAD;
        craft.flags &= ~DYN_FLAG_RECALL;
        craft_slots[c.slot].autopilot = 3;
        player_craft = c.player_flies ? &craft : nullptr;
        waypoint_set& set = plan(c.slot, {WAYPOINT_PROCEED, WAYPOINT_PROCEED}, sol_);
        // With two entries and active at 0 the craft heads for entry 1, the last, so the advance
        // has nowhere to go.
        set.active = 0;
        clear_recorded_calls();

        EXPECT_EQ(craft.waypoint_advance(&set, -1), c.result);

        EXPECT_EQ(set.active, 0) << "the set keeps heading for its last waypoint";
        EXPECT_EQ(craft.order, c.order);
        EXPECT_EQ(craft_slots[c.slot].autopilot, c.autopilot);
        if (c.said != nullptr) {
            const std::vector<std::string> said =
                c.said[0] == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.said};
            EXPECT_EQ(test_support::comm_texts_asked(), said);
        }
        if (c.crew_index >= 0) {
            EXPECT_NE(craft.flags & DYN_FLAG_RECALL, 0u);
            // active has not moved, so the same call reaches the end of the set once more.
            craft.waypoint_advance(&set, -1);
            EXPECT_EQ(craft.flags & DYN_FLAG_RECALL, 0u) << "a second end withdraws the request";
        }
        crew_.record->crew[0].reset();
    }
}

}  // namespace
