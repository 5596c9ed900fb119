/*
 * Checks how a craft pursues a target and how it lands. Most tests put a craft into one AI state,
 * run a single think step or whole frames, and read the result from the craft and from globals
 * such as motion_vec_b, fire_permitted and steer_requested. Those globals describe the latest
 * step, so they are read before the next one. Pursuit covers aiming, speed matching, breaking off,
 * capture and navigation; landing covers the choice of spot, the limit on descent speed and the
 * touchdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/recorded_calls.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/script_probe.h"
#include "support/tactical_kit.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::TacticalKit;
using test_support::TACTICAL_BEAM;
using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_ROUND;
using test_support::TACTICAL_SHUTTLE;

// Holds one pursuer and one target. Every call of chase makes a new pair and points both members
// at it, so the cases of a table do not inherit each other's state.
class PursuitTest : public ::testing::Test {
protected:
    // A fighter at the origin flying +x at 200 m/s after a target ahead at x, flying its way.
    dynamic* chase(double x, double target_speed)
    {
        pursuer_ = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
        pursuer_->vel = vec3d{200.0, 0.0, 0.0};
        pursuer_->speed = 200.0f;
        target_ = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{x, 0.0, 0.0});
        target_->vel = vec3d{target_speed, 0.0, 0.0};
        pursuer_->target = target_;
        pursuer_->ai_state = AI_STATE_PURSUE;
        return pursuer_;
    }

    TacticalKit kit_;
    test_support::ScriptProbe probe_;
    dynamic* pursuer_ = nullptr;
    dynamic* target_ = nullptr;
};

TEST_F(PursuitTest, LeadDependsOnTheRoundAndTheGoalsOrbit)
{
    struct lead_case {
        const char* what;
        int16_t round;
        uint8_t target_mode;
        double lead_min;  // how far ahead of the target the aim point lies
        double lead_max;
    };
    // At 5000 m a round at 900 + 200 m/s meets a target going 100 m/s after about 5 s.
    const lead_case cases[] = {
        {"flying round leads", TACTICAL_ROUND, MOVE_FOLLOW, 400.0, 600.0},
        {"instant hit aims at the target", TACTICAL_BEAM, MOVE_FOLLOW, 0.0, 1.0},
        {"goal in fixed orbit is not led", TACTICAL_ROUND, MOVE_FIXED_ORBIT, 0.0, 0.0},
    };
    for (const lead_case& c : cases) {
        chase(5000.0, 100.0);
        kit_.arm(pursuer_, c.round);
        target_->move_mode = c.target_mode;
        TacticalKit::think(pursuer_);
        EXPECT_EQ(pursuer_->ai_state, AI_STATE_PURSUE) << c.what;
        // The think step leaves its aim point in motion_vec_b. For the flying round the meeting
        // time is 5000 / (1100 - 100) = 5 s, in which the target covers 500 m, the middle of the
        // accepted range.
        const double lead = motion_vec_b.x - target_->pos.x;
        EXPECT_GE(lead, c.lead_min) << c.what;
        EXPECT_LE(lead, c.lead_max) << c.what;
        EXPECT_TRUE(fire_permitted) << c.what;
    }
}

TEST_F(PursuitTest, SpeedMatchingRunsOnlyAgainstAGoalMovingForward)
{
    struct match_case {
        const char* what;
        double target_speed;
        uint8_t target_mode;
        bool matched;
    };
    const match_case cases[] = {
        {"goal moving forward", 100.0, MOVE_FOLLOW, true},
        {"goal moving backward in its frame", -100.0, MOVE_FOLLOW, false},
        {"goal in fixed orbit", 100.0, MOVE_FIXED_ORBIT, false},
    };
    for (const match_case& c : cases) {
        chase(3000.0, c.target_speed);
        target_->move_mode = c.target_mode;
        TacticalKit::think(pursuer_);
        // After the step the speed field holds a change for this frame, not a speed: (115 - 199.8)
        // * 0.033 is about -2.8, which brakes. In the unmatched cases a positive value means that
        // the pursuer is still being sped up.
        if (c.matched) {
            // Beyond the far distance the pursuer wants 1.15 x the goal's speed: it slows from 200.
            EXPECT_NEAR(pursuer_->speed, (115.0f - 200.0f * 0.999f) * 0.033f, 1e-3f) << c.what;
        } else {
            EXPECT_GT(pursuer_->speed, 0.0f) << c.what << ": the approach speed control runs";
        }
    }
}

TEST_F(PursuitTest, CarrierCraftBreaksOffInsideItsBreakOffDistanceAndComesBack)
{
    chase(200.0, 100.0);
    // The break-off distance comes to 200 * 2 + 20 = 420 m, and the target is only 200 m away, so
    // the first frame must already break off.
    target_->vel = vec3d{};  // closing at 200 m/s: breaks off inside 200 x 2 s + 20 m
    pursuer_->goal = vec3d{0.0, 30.0, 0.0};
    // Has to come before the watch, whose condition reads the target's script id.
    probe_.identify(*target_);
    probe_.watch(*pursuer_, {test_support::probe_reach(0, target_->script_id)});
    TacticalKit::frame(pursuer_);
    ASSERT_EQ(pursuer_->ai_state, AI_STATE_BREAK);
    EXPECT_EQ(probe_.runs(*pursuer_), test_support::probe_runs::once) << "the target counts as reached";
    EXPECT_EQ(pursuer_->jink_timer, 750);
    // The frame limit ends the run if the craft never leaves the break; a result below it means
    // that the state did change.
    const int frames = TacticalKit::run(pursuer_, 3000, [&] { return pursuer_->ai_state != AI_STATE_BREAK; });
    EXPECT_LT(frames, 3000);
    EXPECT_EQ(pursuer_->ai_state, AI_STATE_PURSUE);
    EXPECT_DOUBLE_EQ(pursuer_->goal.y, 0.0) << "the formation offset is gone after a break";
}

TEST_F(PursuitTest, TypeThatCannotPitchOrRollBreaksOffOnlyAtItsOwnSize)
{
    chase(3000.0, 0.0);
    // A turn time worked out from zero rates would be endless and would put even 3000 m inside the
    // break-off distance. For such a type only the size may count.
    pursuer_->objdef->rates[1] = 0.0f;
    pursuer_->objdef->rates[2] = 0.0f;
    TacticalKit::think(pursuer_);
    EXPECT_EQ(pursuer_->ai_state, AI_STATE_PURSUE) << "no endless turn time, so no break-off from afar";
    // The craft is put 15 m behind the target directly, since only the distance matters here.
    pursuer_->pos.x = target_->pos.x - 15.0;
    TacticalKit::think(pursuer_);
    EXPECT_EQ(pursuer_->ai_state, AI_STATE_BREAK);
}

TEST_F(PursuitTest, CaptureGoesAboardOnlyAnAbandonedPrizeOutOfItsCaptureTime)
{
    struct capture_case {
        const char* what;
        uint8_t state;
        uint8_t derelict;
        int32_t capture_timer;
        uint8_t state_after;
    };
    // The second and third rows each change one condition of the first, showing that both are
    // required. The last row starts in the later state and shows that a prize manned again sends
    // the craft back to pursuing.
    const capture_case cases[] = {
        {"pursuing an abandoned prize", AI_STATE_PURSUE, 1, 0, AI_STATE_COLLIDE},
        {"pursuing a manned prize", AI_STATE_PURSUE, 0, 0, AI_STATE_PURSUE},
        {"pursuing a prize still in its capture time", AI_STATE_PURSUE, 1, 500, AI_STATE_PURSUE},
        {"flying to a prize that is manned again", AI_STATE_COLLIDE, 0, 0, AI_STATE_PURSUE},
    };
    for (const capture_case& c : cases) {
        chase(5000.0, 0.0);
        pursuer_->order = ORDER_CAPTURE;
        pursuer_->order_target = target_;
        // A dock target belongs only to the state of flying to the prize, so it is preset for that
        // case alone and must be null whenever the craft ends up pursuing.
        pursuer_->dock_target = c.state == AI_STATE_COLLIDE ? target_ : nullptr;
        pursuer_->ai_state = c.state;
        target_->derelict = c.derelict;
        target_->capture_timer = c.capture_timer;
        TacticalKit::think(pursuer_);
        EXPECT_EQ(pursuer_->ai_state, c.state_after) << c.what;
        EXPECT_EQ(pursuer_->dock_target, c.state_after == AI_STATE_COLLIDE ? target_ : nullptr) << c.what;
    }
}

TEST_F(PursuitTest, WithoutATargetThePursuitEnds)
{
    chase(3000.0, 0.0);
    pursuer_->target = nullptr;
    TacticalKit::think(pursuer_);
    EXPECT_EQ(pursuer_->ai_state, AI_STATE_TARGET_SEARCH);
}

TEST_F(PursuitTest, NavigationReachesItsGoalAndMovesTheScriptOn)
{
    chase(150.0, 0.0);
    pursuer_->order = ORDER_NAVIGATE;
    probe_.identify(*target_);
    // Here the probe sits in the craft's program as an instruction to wait at, so reaching the
    // goal must both run it and move move_pc on.
    probe_.watch(*pursuer_, {test_support::probe_reach(0, target_->script_id)}, true);
    TacticalKit::think(pursuer_);
    EXPECT_EQ(probe_.runs(*pursuer_), test_support::probe_runs::once);
    EXPECT_EQ(pursuer_->move_pc, probe_.waiting(*pursuer_)) << "the program moved on to its next instruction";
}

class LandingTest : public ::testing::Test {
protected:
    // A craft `height` m over the flat land, `ahead` m short of its landing spot, flying +x.
    dynamic* lander(int16_t type, double height, double ahead)
    {
        dynamic* const craft = kit_.make(type, kit_.surface(), vec3d{0.0, 0.0, height});
        craft->ai_state = AI_STATE_LAND;
        craft->entry_point = vec3d{ahead, 0.0, 0.0};
        craft->move_mode = MOVE_NONE;
        return craft;
    }

    TacticalKit kit_;
};

TEST_F(LandingTest, LandingWithAWaypointSetSteersForTheWaypoint)
{
    struct spot_case {
        const char* what;
        bool with_set;
        double steer_x;
    };
    // The waypoint lies ahead and the entry point equally far behind, so the sign of the steering
    // point tells which of them was chosen.
    const spot_case cases[] = {
        {"waypoint set", true, 2000.0},
        {"entry point", false, -2000.0},
    };
    for (const spot_case& c : cases) {
        // Slot 17 gives the shuttle the waypoint set with the same index, filled below. The
        // fighter has no slot and falls back on its entry point.
        dynamic* const craft = c.with_set ? kit_.make_slot(17, TACTICAL_SHUTTLE, kit_.surface(), vec3d{0.0, 0.0, 500.0})
                                          : kit_.make(TACTICAL_FIGHTER, kit_.surface(), vec3d{0.0, 0.0, 500.0});
        craft->ai_state = AI_STATE_LAND;
        craft->entry_point = vec3d{-2000.0, 0.0, 0.0};
        craft->move_mode = MOVE_PITCH_ALIGN;
        craft->vel = vec3d{100.0, 0.0, 0.0};
        if (c.with_set) {
            waypoint_set& set = waypoint_sets[17];
            set.kind[0] = WAYPOINT_FIXED;
            set.action[0] = 245;
            set.region[0] = kit_.surface();
            set.pos[0] = vec3d{2000.0, 0.0, 0.0};
        }
        TacticalKit::think(craft);
        EXPECT_DOUBLE_EQ(motion_vec_b.x, c.steer_x) << c.what;
        // The range is measured over the ground: with the height of 500 m included it would be
        // about 2062.
        EXPECT_NEAR(craft->goal_range, 2000.0, 1e-3) << c.what;
    }
}

TEST_F(LandingTest, DescentOverTheSpotIsNeverFasterThanTheLandingSpeed)
{
    struct descent_case {
        const char* what;
        int16_t type;
        double limit;
    };
    // The lower of the landing speed and the type's cruising speed applies, so the shuttle has to
    // stay at 40 although 75 is allowed to the fighter.
    const descent_case cases[] = {
        {"fighter: 75 m/s", TACTICAL_FIGHTER, 75.0},
        {"shuttle cruising at 40 m/s", TACTICAL_SHUTTLE, 40.0},
    };
    for (const descent_case& c : cases) {
        dynamic* const craft = lander(c.type, 600.0, 50.0);
        craft->vel = vec3d{20.0, 0.0, -150.0};
        // The craft starts at 150 m/s downward, above both limits. One frame passes before
        // measuring so that the start value does not count.
        TacticalKit::frame(craft);
        double fastest = 0.0;
        const int frames = TacticalKit::run(craft, 3000, [&] {
            // Downward velocity is negative, so the sign is turned to find the greatest descent
            // speed. The condition runs for each frame, which makes it the place to sample.
            fastest = std::max(fastest, -craft->vel.z);
            return craft->ai_state != AI_STATE_LAND;
        });
        EXPECT_LT(frames, 3000) << c.what;
        // Down, and halted at once: there is no waypoint to stay at.
        EXPECT_NE(craft->on_ground, 0) << c.what;
        EXPECT_EQ(craft->ai_state, AI_STATE_HALT) << c.what;
        EXPECT_LE(fastest, c.limit + 1e-3) << c.what;
    }
}

TEST_F(LandingTest, ApproachFromAfarComesDownOverTheSpot)
{
    dynamic* const craft = lander(TACTICAL_FIGHTER, 400.0, 3000.0);
    craft->vel = vec3d{150.0, 0.0, 0.0};
    // The range gets its true starting value by hand; a small value left in it would satisfy the
    // check on the nearest approach from the outset.
    float nearest = craft->goal_range = 3000.0f;
    const int frames = TacticalKit::run(craft, 6000, [&] {
        nearest = std::min(nearest, craft->goal_range);
        return craft->ai_state != AI_STATE_LAND;
    });
    EXPECT_LT(frames, 6000);
    EXPECT_NE(craft->on_ground, 0);
    EXPECT_EQ(craft->ai_state, AI_STATE_HALT);
    // Landing alone is not enough: at some moment the craft must also have been close to its spot.
    EXPECT_LT(nearest, 3.0f * test_support::tactical_arrive_range);
}

TEST_F(LandingTest, InSpaceLandingDoesNothing)
{
    dynamic* const craft = kit_.make(TACTICAL_FIGHTER, kit_.space(), vec3d{});
    craft->ai_state = AI_STATE_LAND;
    craft->vel = vec3d{100.0, 0.0, -50.0};
    TacticalKit::think(craft);
    // The unchanged descent shows that the landing control did not touch the velocity, and no
    // steering is requested either.
    EXPECT_DOUBLE_EQ(craft->vel.z, -50.0);
    EXPECT_FALSE(steer_requested);
}

}  // namespace
