/*
 * Steps person objects through their AI and checks where they stand, which state they hold and
 * whether they may fire. The tests write state straight into an object (order, leader, target,
 * ai_state), then use think for a single decision, or frame and run for movement over time. Some
 * results come back through globals such as fire_permitted, player_craft and map_region instead of
 * the object itself. The marine fixture at the end adds a landed shuttle and steps shuttle and
 * marine by hand, because what the marine does depends on the shuttle's state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "objects/status_text.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/crew_record_kit.h"
#include "support/tactical_kit.h"
#include "world/command_state.h"
#include "world/relations.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::CrewRecordKit;
using test_support::TacticalKit;
using test_support::TACTICAL_BODY;
using test_support::TACTICAL_CREW;
using test_support::TACTICAL_PAD;
using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_SHUTTLE;

// Length of a minus b. The local d is scratch space for vec3d_sub, so neither argument changes.
double person_test_distance(const vec3d& a, const vec3d& b)
{
    vec3d d;
    return vec3d_length(vec3d_sub(d, a, b));
}

class TacticalPersonTest : public ::testing::Test {
protected:
    dynamic* person(const vec3d& at)
    {
        // The radius is fixed at 1 because the reaches expected further down are sums that include
        // it, for example 1 + 3 + 60 + 10 = 74 for a hostile quarry of radius 10.
        dynamic* const p = kit_.make(TACTICAL_PERSON, kit_.surface(), at);
        p->radius = 1.0f;
        return p;
    }

    // An infantry marine let out of a shuttle walks as a person of his own model.
    TacticalKit kit_{{"MARINE_INFANTRY.3D"}};
};

// Two pads stand 2970 apart: the near one at x = 30 takes the follower in, the far one beside the
// leader lets it out. The far pad lies 20 off the leader in y, so coming out on the leader himself
// would miss the 3.5 tolerance.
TEST_F(TacticalPersonTest, FollowerWaitsForTheTransporterThenWalksToItsSpotAndComesOutAtTheLeadersPad)
{
    dynamic* const leader = person(vec3d{3000.0, 0.0, 0.0});
    kit_.make(TACTICAL_PAD, kit_.surface(), vec3d{3000.0, 20.0, 0.0});
    kit_.make(TACTICAL_PAD, kit_.surface(), vec3d{30.0, 0.0, 0.0});
    dynamic* const follower = person(vec3d{});
    follower->leader = leader;
    follower->ai_state = AI_STATE_WAYFOLLOW;
    follower->wander_point = vec3d{20.0, 0.0, 0.0};
    // The 60 frames below must leave this delay above 1, or the follower would set off and the
    // standing check would fail.
    follower->transport_delay = 4000;

    for (int n = 0; n < 60; ++n)
        TacticalKit::frame(follower);
    EXPECT_LT(person_test_distance(follower->pos, vec3d{}), 0.01) << "it waits while the delay is above 1";

    follower->transport_delay = 1;
    // The run ends on the frame that drops the delay to 0, so the position checked next is the one
    // right after the jump. Reaching the cap of 1000 fails the ASSERT, and the position is then
    // not looked at.
    const int frames = TacticalKit::run(follower, 1000, [&] { return follower->transport_delay == 0; });
    ASSERT_LT(frames, 1000) << "it reaches its spot and steps on the pad";
    EXPECT_LT(person_test_distance(follower->pos, vec3d{3000.0, 20.0, 0.0}), 3.5) << "it comes out at the leader's pad";
}

// The only pad is 30 from the follower and 8970 from the leader, so there is a way in but no way
// out. The delay staying at 1 shows that the follower still waits for a pad: it is neither dropped
// nor used up.
TEST_F(TacticalPersonTest, FollowerWithoutAPadNearItsLeaderWaitsAtItsSpot)
{
    dynamic* const leader = person(vec3d{9000.0, 0.0, 0.0});
    kit_.make(TACTICAL_PAD, kit_.surface(), vec3d{30.0, 0.0, 0.0});
    dynamic* const follower = person(vec3d{});
    follower->leader = leader;
    follower->wander_point = vec3d{20.0, 0.0, 0.0};
    follower->transport_delay = 1;
    for (int n = 0; n < 600; ++n)
        TacticalKit::frame(follower);
    EXPECT_EQ(follower->transport_delay, 1) << "nowhere to come out: it does not step on";
    EXPECT_LT(person_test_distance(follower->pos, follower->wander_point), 3.0);
}

// One think takes the delay from 4000 to 0 in a single step instead of counting it down, so a
// person without a leader is not held back by it.
TEST_F(TacticalPersonTest, TransportDelayWithoutALeaderIsDropped)
{
    dynamic* const loner = person(vec3d{});
    loner->ai_state = AI_STATE_HALT;
    loner->transport_delay = 4000;
    TacticalKit::think(loner);
    EXPECT_EQ(loner->transport_delay, 0);
}

TEST_F(TacticalPersonTest, StandingPersonGuardsItsPlaceAndFiresUnlessBusy)
{
    struct guard_case {
        const char* what;
        uint8_t state;
        // The last case differs from the first only in this field, so a non-zero action alone
        // accounts for the refused fire.
        int32_t fp_action;
        bool fires;
    };
    const guard_case cases[] = {
        {"halted", AI_STATE_HALT, 0, true},
        {"drifting", AI_STATE_DRIFT, 0, true},
        {"landed", AI_STATE_LANDING_OPS, 0, true},
        {"halted but busy with an action", AI_STATE_HALT, 1, false},
    };
    for (const guard_case& c : cases) {
        dynamic* const guard = person(vec3d{});
        dynamic* const enemy = kit_.make(TACTICAL_BODY, kit_.surface(), vec3d{0.0, 30.0, 0.0});
        guard->set_target(enemy);
        guard->ai_state = c.state;
        guard->fp_action = c.fp_action;
        // The permission is read after every frame, so a guard that fires at first and then stops,
        // or moves off toward the enemy 30 away, fails as well.
        for (int n = 0; n < 30; ++n) {
            TacticalKit::frame(guard);
            EXPECT_EQ(fire_permitted, c.fires) << c.what;
        }
        EXPECT_LT(person_test_distance(guard->pos, vec3d{}), 0.01) << c.what;
        EXPECT_EQ(guard->ai_state, c.state) << c.what;
    }
}

// The quarry stands 200 away and the reach is 74, so the hunter covers about 126 before its state
// turns from pursue to break. After that it must hold the break state and keep permission to fire.
TEST_F(TacticalPersonTest, PursuerStopsAtItsReachAndStandsAndFightsInBreak)
{
    struct reach_case {
        const char* what;
        bool hostile;
        double reach;  // own radius 1 + 3, + 60 against a hostile, + the target's radius 10
    };
    const reach_case cases[] = {
        {"a hostile target", true, 74.0},
    };
    for (const reach_case& c : cases) {
        dynamic* const hunter = person(vec3d{});
        dynamic* const quarry = kit_.make(TACTICAL_BODY, kit_.surface(), vec3d{200.0, 0.0, 0.0});
        if (c.hostile)
            alliance_link(hunter, quarry, true);
        else
            quarry->derelict = 1;  // an abandoned object is nobody's enemy
        hunter->order = ORDER_SAD;
        hunter->set_target(quarry);
        hunter->ai_state = AI_STATE_PURSUE;

        const int frames = TacticalKit::run(hunter, 5000, [&] { return hunter->ai_state == AI_STATE_BREAK; });
        ASSERT_LT(frames, 5000) << c.what;
        // Measured on the frame of the state change. The accepted window is 73.0 to 74.3: the
        // upper margin allows for one frame of running, the lower one catches a hunter that walks
        // on past its reach.
        const double stood = person_test_distance(hunter->pos, quarry->pos);
        EXPECT_LT(stood, c.reach + 0.3) << c.what << ": within a frame of running";
        EXPECT_GT(stood, c.reach - 1.0) << c.what << ": it stopped walking on at its reach";
        for (int n = 0; n < 30; ++n) {
            TacticalKit::frame(hunter);
            EXPECT_EQ(hunter->ai_state, AI_STATE_BREAK) << c.what;
            EXPECT_TRUE(fire_permitted) << c.what;
        }
    }
}

// A person runs while its goal is 20 or more away and stands nearer: a reach inside that (14
// against an object that is not hostile) is never walked to, and the pursuit goes on standing.
TEST_F(TacticalPersonTest, PursuerOfANearerReachStandsWhereItsRunEnds)
{
    dynamic* const hunter = person(vec3d{});
    dynamic* const quarry = kit_.make(TACTICAL_BODY, kit_.surface(), vec3d{200.0, 0.0, 0.0});
    quarry->derelict = 1;  // an abandoned object is nobody's enemy
    hunter->order = ORDER_SAD;
    hunter->set_target(quarry);
    hunter->ai_state = AI_STATE_PURSUE;
    // A fixed number of frames instead of a run with a stop condition, since the state is expected
    // never to change and there is nothing to wait for.
    for (int n = 0; n < 5000; ++n)
        TacticalKit::frame(hunter);
    EXPECT_EQ(hunter->ai_state, AI_STATE_PURSUE);
    // The distance is taken to the quarry's centre, while the goal point lies on its surface, 10
    // nearer. Standing 20 short of the goal therefore reads as 30 here, with 1 more allowed, and
    // the reach of 1 + 3 + 10 = 14 is not attained.
    const double stood = person_test_distance(hunter->pos, quarry->pos);
    EXPECT_GT(stood, 14.0);
    EXPECT_LT(stood, 20.0 + 10.0 + 1.0) << "it ran until 20 from the goal point on the quarry's surface";
}

TEST_F(TacticalPersonTest, BeamedDownPersonHaltsUnderAHoldElseFollowsItsWaypoints)
{
    struct beam_case {
        uint8_t order;
        uint8_t state_after;
    };
    for (const beam_case c : {beam_case{ORDER_HOLD, AI_STATE_HALT}, beam_case{ORDER_BAIL_OUT, AI_STATE_HALT},
                              beam_case{ORDER_SAD, AI_STATE_WAYFOLLOW}}) {
        dynamic* const arrival = person(vec3d{});
        arrival->order = c.order;
        arrival->ai_state = AI_STATE_BEAM_DOWN;
        // Set beforehand so that the check after the think proves the arrival clears it.
        arrival->coll_flags = COLL_CLOAK_FADE;
        TacticalKit::think(arrival);
        EXPECT_EQ(arrival->ai_state, c.state_after) << int{c.order};
        EXPECT_EQ(arrival->fx_timer, 5000);
        EXPECT_EQ(arrival->coll_flags & COLL_CLOAK_FADE, 0);
    }
}

TEST_F(TacticalPersonTest, PlayerBeamedUpIsBackAboardTheCommandCraft)
{
    dynamic* const command = kit_.make_slot(0, TACTICAL_SHUTTLE, kit_.space(), vec3d{});
    dynamic* const own = person(vec3d{});
    own->crew_index = 0;
    own->ai_state = AI_STATE_BEAM_UP;
    // The person is the player's craft before the think, so the handover to the command craft in
    // slot 0 shows as a change of this pointer.
    player_craft = own;
    TacticalKit::think(own);
    EXPECT_EQ(own->status, STATUS_VANISHED);
    EXPECT_EQ(player_craft, command);
    EXPECT_EQ(map_region, kit_.space()) << "the map shows the command craft's region";
    EXPECT_NE(std::string(status_text).find("Terra"), std::string::npos) << status_text;
    // The think set this global; clearing it keeps a region of this test from carrying over into
    // the next one.
    map_region = nullptr;
}

class MarineLandingTest : public TacticalPersonTest {
protected:
    void SetUp() override
    {
        crew_.place<MARINE1_CLASS>(crew_position_of_slot(marine_id), marine_id, ASSIGN_SC, shuttle_room);
        shuttle_ = kit_.make_slot(17, TACTICAL_SHUTTLE, kit_.surface(), vec3d{});
        shuttle_->on_ground = 1;
        shuttle_->order = ORDER_NONE;
        // The shuttle waits at its landing spot until the player moves its set on.
        waypoint_set& set = waypoint_sets[17];
        set.kind[0] = WAYPOINT_FIXED;
        set.region[0] = kit_.surface();
        // The shuttle has to stay in landing ops for the 900 frames of the test, and a set that
        // moved on would end them early.
        set.action[0] = WAYPOINT_WAIT;
        set.active = -1;
        shuttle_->ai_state = AI_STATE_DEPLOY_TEAM;
    }

    // The people let out are the world's, not the kit's: they go with the test.
    void TearDown() override
    {
        if (dynamic* const m = marine()) {
            // The marine is unlinked from the region's list before he is released, or the list
            // would keep a pointer to freed memory. If he was never let out, marine() gives null
            // and there is nothing to undo.
            kit_.surface()->remove_object(m, false);
            m->free_parts(false);
            dynamic_release(m);
        }
    }

    // Walks the surface region's object list and returns the first person with the marine's crew
    // index. It gives null until the shuttle has let him out, so call it after that frame.
    dynamic* marine() const
    {
        for (dynamic* o = kit_.surface()->objects; o != nullptr; o = o->next)
            if (o->is_person() && o->crew_index == marine_id)
                return o;
        return nullptr;
    }

    static constexpr int16_t marine_id = 77;
    static constexpr int shuttle_room = 75;
    CrewRecordKit crew_;
    dynamic* shuttle_ = nullptr;
};

TEST_F(MarineLandingTest, MarineLeavesTheShuttleStaysNearItDuringLandingOpsThenSearchesAndDestroys)
{
    // Only the shuttle is stepped, so the marine is seen just as he was let out, before any
    // thinking of his own.
    TacticalKit::frame(shuttle_);
    dynamic* const m = marine();
    ASSERT_NE(m, nullptr) << "the marine was let out";
    EXPECT_EQ(m->objdef_index, TACTICAL_CREW);
    EXPECT_EQ(m->ai_state, AI_STATE_DEPLOYING);
    EXPECT_EQ(gamer->crewMember(marine_id)->getAssignment(), ASSIGN_AWAY);

    double farthest = 0.0;
    for (int n = 0; n < 900; ++n) {
        TacticalKit::frame(shuttle_);
        TacticalKit::frame(m);
        ASSERT_EQ(shuttle_->ai_state, AI_STATE_LANDING_OPS);
        ASSERT_EQ(m->ai_state, AI_STATE_DEPLOYING);
        // The maximum over all frames is kept because the end position alone would hide a marine
        // who strayed beyond 50 and came back.
        farthest = std::max(farthest, person_test_distance(m->pos, shuttle_->pos));
    }
    EXPECT_LE(farthest, 50.0 + 1.0);
    // It runs out while its spot is 20 or more away, then stands.
    EXPECT_GT(farthest, 29.0) << "it walked out from the shuttle";

    // Leaving landing ops is what frees the marine. Only he is stepped afterwards, so he must pick
    // up the change by looking at the shuttle himself.
    shuttle_->ai_state = AI_STATE_HALT;
    TacticalKit::frame(m);
    EXPECT_EQ(m->order, ORDER_SAD);
    EXPECT_EQ(m->ai_state, AI_STATE_TARGET_SEARCH);
    EXPECT_EQ(m->order_param, -1) << "any type";
}

}  // namespace
