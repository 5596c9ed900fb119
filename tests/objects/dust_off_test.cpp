/*
 * Follows a craft of the fleet from landing to lift-off: what the waypoint's action does on the
 * ground, how long the craft stays, and what the ship computer announces while dustoff_ms runs
 * down. The tests place a craft in a chosen ai_state and either run frames until it changes, run
 * one think step, or call the halt step alone. In the main path landing ops set dustoff_ms and go
 * to halt, and halt counts it to zero and returns to waypoint following. EscapePodTest builds on
 * the same fixture for a landed pod, which puts its pilots out as persons on the surface and gives
 * itself a limited life.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/crew_record_kit.h"
#include "support/tactical_kit.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::CrewRecordKit;
using test_support::TacticalKit;
using test_support::TACTICAL_CREW;
using test_support::TACTICAL_POD;
using test_support::TACTICAL_SHUTTLE;

// The comm channels are global and outlive each test, so they are set up and flushed around it.
// Loops that compare the whole queue must flush between cases as well.
class DustOffTest : public ::testing::Test {
protected:
    void SetUp() override { comm_messages_init(); }
    void TearDown() override { comm_messages_flush(); }

    // Everything the ship computer has queued, in order.
    static std::vector<std::string> computer_says()
    {
        std::vector<std::string> texts;
        for (const comm_node* node = comm_channels[0]; node != nullptr; node = node->next)
            texts.push_back(node->text);
        return texts;
    }

    // A landed shuttle of the fleet on the surface, its set heading for a waypoint there.
    dynamic* landed_shuttle(uint8_t action)
    {
        // The slot number also selects the waypoint set, so 17 here and waypoint_sets[17] below
        // have to change together.
        dynamic* const shuttle = kit_.make_slot(17, TACTICAL_SHUTTLE, kit_.surface(), vec3d{});
        shuttle->on_ground = 1;
        shuttle->order = ORDER_NONE;
        shuttle->dustoff_ms = 0;
        waypoint_set& set = waypoint_sets[17];
        for (int n = 0; n < 2; ++n) {
            set.kind[n] = WAYPOINT_FIXED;
            // Both waypoints lie in the region the shuttle stands in, the first where it is placed
            // and the second 10000 further along x.
            set.region[n] = kit_.surface();
            set.pos[n] = vec3d{10000.0 * n, 0.0, 0.0};
        }
        set.action[0] = action;
        set.action[1] = WAYPOINT_PROCEED;
        // No waypoint has been made current yet. The first advance takes this from -1 to 0, which
        // is how a test can tell that the set moved on.
        set.active = -1;
        return shuttle;
    }

    // Pilots 1 and 4 (the escape pods' crews) step out as persons of their own models.
    TacticalKit kit_{{"PILOT_NIGHTWING.3D", "PILOT_LACE.3D"}};
};

TEST_F(DustOffTest, CountdownAnnouncesTensThenSecondsButNeitherItsStartNorZero)
{
    struct countdown_case {
        int32_t start_ms;
        std::vector<std::string> said;  // after the shuttle's name and ", DUST-OFF IN "
    };
    const std::vector<std::string> last_seconds = {"5...", "4...", "3...", "2...", "1..."};
    // A mark is spoken when the count passes it, so a start at exactly 40000 does not say 40
    // seconds, while 45000 does. From 125000 the first mark is 120000, two minutes, and the last
    // minute is spoken as 60 seconds.
    const countdown_case cases[] = {
        {45000, {"40 SECONDS", "30 SECONDS", "20 SECONDS", "10 SECONDS"}},
        {40000, {"30 SECONDS", "20 SECONDS", "10 SECONDS"}},
        {125000, {"2 MINUTES", "60 SECONDS", "50 SECONDS", "40 SECONDS", "30 SECONDS", "20 SECONDS", "10 SECONDS"}},
    };
    for (const countdown_case& c : cases) {
        // The comparison below takes the whole queue, so the lines of the previous case must be
        // gone.
        comm_messages_flush();
        dynamic* const shuttle = landed_shuttle(WAYPOINT_WAIT);
        shuttle->ai_state = AI_STATE_HALT;
        shuttle->dustoff_ms = c.start_ms;
        // Stops in the very frame the count reaches zero, so the state checked afterwards shows
        // that the switch to waypoint following happens in that same frame.
        TacticalKit::run(shuttle, 10000, [&] { return shuttle->dustoff_ms == 0; });

        std::vector<std::string> expected;
        const std::string name = object_display_name(shuttle);
        for (const std::string& s : c.said)
            expected.push_back(name + ", DUST-OFF IN " + s);
        for (const std::string& s : last_seconds)
            expected.push_back(name + ", DUST-OFF IN " + s);
        EXPECT_EQ(computer_says(), expected) << c.start_ms;
        EXPECT_EQ(shuttle->ai_state, AI_STATE_WAYFOLLOW) << c.start_ms << ": off to the next waypoint";
    }
}

TEST_F(DustOffTest, ShuttleLandsAtACollectionWaypointAndCountsDownToItsDustOff)
{
    dynamic* const shuttle = landed_shuttle(176);  // collect drone 5: five minutes on the ground
    shuttle->on_ground = 0;
    // Starts 600 short of the first waypoint and 300 above it, moving towards it. The previous
    // position and the orientation's origin are moved along, so that the first frame does not see
    // a jump from the old place.
    shuttle->pos = vec3d{-600.0, 0.0, 300.0};
    shuttle->prev_pos = shuttle->pos;
    shuttle->orient.origin = shuttle->pos;
    shuttle->vel = vec3d{40.0, 0.0, 0.0};
    shuttle->ai_state = AI_STATE_WAYFOLLOW;
    craft_control_of(shuttle)->engine_on = 1;

    const int landed = TacticalKit::run(shuttle, 20000, [&] { return shuttle->ai_state == AI_STATE_HALT; });
    ASSERT_LT(landed, 20000) << "it landed and its action is done";
    // Five minutes of dwell and one second more: 300000 + 1000. The extra second lets the count
    // pass 300000 and so announce the five minutes, as a starting value itself is never spoken.
    EXPECT_EQ(shuttle->dustoff_ms, 301000);
    const int lifted = TacticalKit::run(shuttle, 10000, [&] { return shuttle->ai_state != AI_STATE_HALT; });
    ASSERT_LT(lifted, 10000);
    EXPECT_EQ(shuttle->ai_state, AI_STATE_WAYFOLLOW) << "off to the next waypoint";

    std::vector<std::string> countdown;
    // Only the countdown is compared, so other messages the computer may queue during the flight
    // do not matter.
    for (const std::string& text : computer_says())
        if (text.find("DUST-OFF") != std::string::npos)
            countdown.push_back(text);
    std::vector<std::string> expected;
    for (const char* s : {"5 MINUTES", "4 MINUTES", "3 MINUTES", "2 MINUTES", "60 SECONDS", "50 SECONDS",
                          "40 SECONDS", "30 SECONDS", "20 SECONDS", "10 SECONDS", "5...", "4...", "3...", "2...",
                          "1..."})
        expected.push_back(std::string(object_display_name(shuttle)) + ", DUST-OFF IN " + s);
    EXPECT_EQ(countdown, expected);
}

TEST_F(DustOffTest, UsedUpWaypointLiftsOffWithinASecondUnannounced)
{
    dynamic* const shuttle = landed_shuttle(WAYPOINT_WAIT);
    shuttle->ai_state = AI_STATE_HALT;
    // One millisecond below the last spoken mark of 1000, so the count runs out without a word.
    shuttle->dustoff_ms = 999;
    const int frames = TacticalKit::run(shuttle, 100, [&] { return shuttle->ai_state != AI_STATE_HALT; });
    // The last frame may carry the count past zero, so one frame is taken off before comparing
    // with a second.
    EXPECT_LE((frames - 1) * test_support::tactical_frame_ms, 1000) << "a second, and the frame that crosses it";
    EXPECT_EQ(shuttle->ai_state, AI_STATE_WAYFOLLOW);
    EXPECT_TRUE(computer_says().empty());
}

TEST_F(DustOffTest, DockingCraftDoesNotFollowItsWaypointsAfterTheDustOff)
{
    dynamic* const shuttle = landed_shuttle(WAYPOINT_WAIT);
    shuttle->order = ORDER_DOCK;
    shuttle->ai_state = AI_STATE_HALT;
    shuttle->dustoff_ms = 999;
    // The tactical step would fly a docking craft to its dock; the halt is run on its own.
    for (int n = 0; n < 40 && shuttle->dustoff_ms != 0; ++n)
        shuttle->tactical_halt(test_support::tactical_frame_ms);
    EXPECT_EQ(shuttle->dustoff_ms, 0);
    EXPECT_EQ(shuttle->ai_state, AI_STATE_HALT);
    // Only the change of state is held back by the dock order. The waypoint is still used up, so
    // the set goes from -1 to 0.
    EXPECT_EQ(waypoint_sets[17].active, 0) << "the set still moved on";
}

TEST_F(DustOffTest, LandingOpsRunTheWaypointsActionAndSetTheDustOff)
{
    struct landing_case {
        const char* what;
        uint8_t action;
        bool with_set;
        uint8_t state;
        int32_t dustoff_ms;
    };
    // The dust-off time tells the outcomes apart: 0 when there is none, 999 for a used-up waypoint
    // that leaves unannounced, and 301000 for a dwell of five minutes plus a second.
    const landing_case cases[] = {
        {"no waypoint set: it halts", WAYPOINT_WAIT, false, AI_STATE_HALT, 0},
        {"a wait keeps it on the ground", WAYPOINT_WAIT, true, AI_STATE_LANDING_OPS, 0},
        {"a delivery uses the waypoint up", 212, true, AI_STATE_HALT, 999},
        {"a collection is done: it stays its dwell and a second", 176, true, AI_STATE_HALT, 301000},
        {"a waypoint without a dwell time: it halts", WAYPOINT_PROCEED, true, AI_STATE_HALT, 0},
    };
    for (const landing_case& c : cases) {
        // Slot 17 is used again in each case, so its waypoint set is cleared of what the previous
        // case left.
        waypoint_sets_reset_all();
        dynamic* const shuttle = landed_shuttle(c.action);
        if (!c.with_set)
            waypoint_set_reset(17);
        shuttle->ai_state = AI_STATE_LANDING_OPS;
        TacticalKit::think(shuttle);
        EXPECT_EQ(shuttle->ai_state, c.state) << c.what;
        EXPECT_EQ(shuttle->dustoff_ms, c.dustoff_ms) << c.what;
    }
}

TEST_F(DustOffTest, CommandCraftStopsItsEnginesAfterLanding)
{
    dynamic* const command = kit_.make_slot(0, TACTICAL_SHUTTLE, kit_.surface(), vec3d{});
    command->ai_state = AI_STATE_LANDING_OPS;
    // Both start away from zero, so the checks below can only pass if landing ops cleared them.
    craft_slots[0].engine_on = 1;
    craft_slots[0].throttle = 100;
    TacticalKit::think(command);
    EXPECT_EQ(command->ai_state, AI_STATE_HALT);
    EXPECT_EQ(craft_slots[0].engine_on, 0);
    EXPECT_EQ(craft_slots[0].throttle, 0);
}

// Fighter slot 5's pod: its pilots carry the escape-pod assignment 777 + 5 - 1.
class EscapePodTest : public DustOffTest {
protected:
    void SetUp() override
    {
        DustOffTest::SetUp();
        pod_ = kit_.make_slot(pod_slot, TACTICAL_POD, kit_.surface(), vec3d{});
        pod_->on_ground = 1;
        craft_control_of(pod_)->engine_on = 1;
        pod_->order = ORDER_BAIL_OUT;
        pod_->ai_state = AI_STATE_LANDING_OPS;
    }

    // The persons put out are the world's, not the kit's: they go with the test.
    void TearDown() override
    {
        // put_out gathers the persons into a vector first, so taking them off the region's list
        // here does not disturb the walk along it. Each leaves the region before its parts are
        // freed and the object is released.
        for (dynamic* person : put_out()) {
            kit_.surface()->remove_object(person, false);
            person->free_parts(false);
            dynamic_release(person);
        }
        // The player's own person, when he stepped out, is equipped like any other.
        craft_slot& self = craft_slots[player_person_slot];
        if (self.region != nullptr)
            self.region->remove_object(&self, false);
        // This object is an element of craft_slots and not an allocation of its own, so its parts
        // are freed but it is never released.
        self.free_parts(false);
        DustOffTest::TearDown();
    }

    PILOT_CLASS& pilot(int n, int16_t assignment)
    {
        // Pilot n has crew slot crew_first_pilot + n. Pilots 1 and 4 are slots 10 and 13, so the
        // first pilot is slot 9.
        const auto id = static_cast<int16_t>(crew_first_pilot + n);
        return crew_.place<SCORPION_CLASS>(crew_position_of_slot(id), id, assignment, -1);
    }

    // Lists the persons now in the surface region except the player's, whose object is a fixed
    // slot and is handled separately.
    std::vector<dynamic*> put_out() const
    {
        std::vector<dynamic*> persons;
        for (dynamic* o = kit_.surface()->objects; o != nullptr; o = o->next)
            if (o->is_person() && o != &craft_slots[player_person_slot])
                persons.push_back(o);
        return persons;
    }

    static constexpr int pod_slot = 5;
    // Pods are numbered from fighter slot 1, so slot 5 gives an offset of 4 and the assignment
    // 781.
    static constexpr int16_t pod_assignment = ASSIGN_EVAC_POD + pod_slot - 1;
    CrewRecordKit crew_;
    dynamic* pod_ = nullptr;
};

TEST_F(EscapePodTest, LandedPodPutsItsTwoPilotsOutAndGoesAfterTwoMinutes)
{
    PILOT_CLASS& first = pilot(1, pod_assignment);
    PILOT_CLASS& second = pilot(4, pod_assignment);
    // A pilot assigned elsewhere must be passed over: only a matching pod assignment puts someone
    // out.
    PILOT_CLASS& elsewhere = pilot(2, ASSIGN_ON_STATION);
    TacticalKit::think(pod_);

    ASSERT_EQ(computer_says().size(), 1u);
    EXPECT_EQ(computer_says()[0], std::string(object_display_name(pod_)) + " escape pod landed on Terra");
    EXPECT_EQ(pod_->life_ms, 120000);
    EXPECT_EQ(pod_->order, ORDER_NONE);
    EXPECT_EQ(pod_->ai_state, AI_STATE_HALT);

    const std::vector<dynamic*> persons = put_out();
    ASSERT_EQ(persons.size(), 2u);
    // The order in the region's list is not relied on, so each person's expected type is worked
    // out from his crew index.
    for (const dynamic* person : persons) {
        // Each is a person of his own model: Nightwing (slot 10) the first crew type, Lace (13) the second.
        EXPECT_EQ(person->objdef_index, person->crew_index == 10 ? TACTICAL_CREW : TACTICAL_CREW + 1) << person->crew_index;
        EXPECT_EQ(person->slot, pod_slot);
        EXPECT_EQ(person->order, ORDER_NONE);
        EXPECT_EQ(person->ai_state, AI_STATE_HALT);
        EXPECT_EQ(person->derelict & 1, 1);
        EXPECT_NE(person->flags & DYN_FLAG_RECALL, 0u);
        EXPECT_EQ(vec3d_length(person->vel), 0.0f);
    }
    for (const PILOT_CLASS* p : {&first, &second}) {
        EXPECT_EQ(p->getAssignment(), ASSIGN_AWAY);
        EXPECT_EQ(p->getCurrentLocationId(), room_planet);
    }
    EXPECT_EQ(elsewhere.getAssignment(), ASSIGN_ON_STATION);
    EXPECT_EQ(craft_slots[player_person_slot].region, nullptr) << "the player stays aboard";
}

TEST_F(EscapePodTest, PlayerInThePodStepsOutAndHisCraftIsLeftAbandoned)
{
    // Crew slot 0 is the player's own record. Making the pod player_craft as well puts him in
    // control of it, and stepping out must move that control to his person.
    crew_.place<SCORPION_CLASS>(crew_position_of_slot(0), 0, pod_assignment, -1);
    player_craft = pod_;
    TacticalKit::think(pod_);
    ASSERT_EQ(player_craft, &craft_slots[player_person_slot]) << "he stands on the ground";
    EXPECT_EQ(player_craft->derelict & 1, 1);
    EXPECT_NE(player_craft->flags & DYN_FLAG_RECALL, 0u);
    EXPECT_TRUE(put_out().empty()) << "the player's own person is not one of the eight pilots";
}

TEST_F(EscapePodTest, PilotWhoCannotBeLaunchedDiesAndAPodWithoutPilotsStillReports)
{
    // No person type has Scorpion's model (nor is he let out as the plain officer): he cannot be launched.
    PILOT_CLASS& stuck = pilot(0, pod_assignment);
    TacticalKit::think(pod_);

    EXPECT_TRUE(put_out().empty());
    // The flags must equal the dead flag exactly, so no other flag may be left on his record.
    EXPECT_EQ(stuck.getFlags(), PERSON_DEAD) << "he died rather than stay in the pod";
    EXPECT_EQ(computer_says().size(), 1u);
    // The pod's report and its two minutes of life do not depend on anybody having got out.
    EXPECT_EQ(pod_->life_ms, 120000);
}

}  // namespace
