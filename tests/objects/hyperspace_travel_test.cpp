/*
 * Drives hyperspace_travel one frame at a time and checks how it moves a craft through the states
 * of its anomaly. A craft brakes, aligns its nose with the entry point, shows a jump effect or
 * waits unseen, crosses from entry to exit, and shows an arrival effect before the anomaly is
 * marked for removal. Each test starts the craft in the state it needs, so the phases are checked
 * apart from one another. Results come back through the craft, its anomaly and the globals
 * motion_vec_a, motion_vec_b and steer_requested. Other globals, player_craft and map_region,
 * decide whether the jump is seen, so they must be set before the frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/objects/jump_fixture.h"
#include "world/anomalies.h"
#include "world/attachments.h"

namespace {

using jump_test::BODY;
using jump_test::scripted_effect_model;

// anomaly.state of the traveller's own phases.
constexpr int32_t travel_aligning = 1;
// The numbers must match the values hyperspace_travel stores in anomaly.state, because the tests
// both set and compare them. The remaining phases use the shared ANOMALY_ constants.
constexpr int32_t travel_jump_effect = 2;
constexpr int32_t travel_arrival_effect = 5;

// The two fades hold the craft in its current phase, while the full cloak lets it go on without an
// effect.
constexpr int32_t travel_cloak_fading_out = 1;
constexpr int32_t travel_cloak_cloaked = 2;
constexpr int32_t travel_cloak_fading_in = 3;

constexpr int travel_frame_ms = 33;

class HyperspaceTravelTest : public jump_test::JumpTest {
protected:
    // A craft at the origin facing +x in Sol, travelling in an anomaly of the duration in the
    // state; the entry point lies 50 m ahead, the exit 100 km on. The player's craft is in Sol
    // unless the test moves it.
    dynamic* traveller(int32_t state, int32_t duration = 10000)
    {
        dynamic* const craft = make(sol_, {}, 10.0f);
        craft->anomaly = anomaly_create(sol_, duration);
        craft->anomaly->state = state;
        craft->anomaly->entry = {50.0, 0.0, 0.0};
        craft->anomaly->exit = {100050.0, 0.0, 0.0};
        // The player's craft stands 1000 m to the side, so it shares the region without lying on
        // the path along x.
        player_craft = make(sol_, {0.0, 1000.0, 0.0}, 10.0f);
        motion_vec_a = craft->pos;
        return craft;
    }

    // Runs one frame of the travel from the object's position.
    static void frame(dynamic* craft)
    {
        // The travel writes the moved position to motion_vec_a, and nothing here copies it back to
        // pos. Reloading it makes every frame start from pos instead of from the last frame's
        // result.
        motion_vec_a = craft->pos;
        craft->hyperspace_travel(travel_frame_ms);
    }
};

TEST_F(HyperspaceTravelTest, EveryFrameDropsWhatItCarriesAndFollows)
{
    dynamic* const craft = traveller(ANOMALY_IN_TRANSIT);
    dynamic* const cargo = make(sol_, {}, 1.0f, BODY);
    // The link is built in both directions: support leads from cargo to craft, and a list of one
    // node, both head and tail, leads back. The frame has to undo all three pointers.
    cargo->support = craft;
    auto* const node = new attach_node;
    attach_node_init(*node);
    node->object = cargo;
    craft->attached = node;
    craft->attached_tail = node;
    craft->move_mode = MOVE_YAW_ALIGN;

    frame(craft);
    EXPECT_EQ(craft->attached, nullptr);
    EXPECT_EQ(craft->attached_tail, nullptr);
    EXPECT_EQ(cargo->support, nullptr);
    EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);
    EXPECT_NE(craft->coll_flags & COLL_TOWED, 0);
}

TEST_F(HyperspaceTravelTest, BrakingHalvesTheVelocityUntilTheSpeedIsGoneThenAligns)
{
    dynamic* const craft = traveller(ANOMALY_NEW);
    // The target lies straight ahead on +x, where the nose already points. When the end points are
    // set in the last frame, no turn is needed, and the craft passes through aligning within that
    // same frame.
    craft->target = make(sol_, {1.0e6, 0.0, 0.0}, 10.0f, BODY);
    craft->vel = {8.0, 0.0, 0.0};
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, ANOMALY_NEW);
    EXPECT_EQ(craft->vel.x, 4.0);
    // The velocity is halved before the step, so the craft moves 4 x 0.033 = 0.132 m, not 0.264 m.
    EXPECT_NEAR(motion_vec_a.x, 4.0 * 0.033, 1e-6);
    EXPECT_EQ(craft->speed, -4.0f) << "half the speed, negative while moving ahead";

    // The velocity is across the nose, so there is no motion ahead and the speed comes out
    // positive. Half of 0.03 is 0.015, still above the 0.01 limit, so braking goes on.
    craft->vel = {0.0, -0.03, 0.0};
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, ANOMALY_NEW);
    EXPECT_EQ(craft->speed, 0.015f) << "positive when not moving ahead";

    // Down to 0.01 m/s the end points are set and the aligned craft goes straight on to the jump
    // effect.
    craft->anomaly->entry = {};
    // Half of 0.02 is 0.01, which just reaches the limit. The entry was cleared beforehand, so the
    // 50 m checked below can only have been set in this frame.
    craft->vel = {0.0, -0.02, 0.0};
    frame(craft);
    EXPECT_NEAR(craft->anomaly->entry.x, 50.0, 1e-3);
    EXPECT_EQ(craft->anomaly->state, travel_jump_effect);
}

TEST_F(HyperspaceTravelTest, AligningWaitsForTheNoseAndForACloakFade)
{
    struct Case {
        const char* what;
        vec3d entry;
        int32_t cloak;
        int32_t state;
    };
    // Only the first craft may go on. The second has a quarter turn to make, and the last two
    // already point at the entry but are held by the fade alone.
    const Case cases[] = {
        {"on the entry point", {50.0, 0.0, 0.0}, 0, travel_jump_effect},
        {"entry abeam", {0.0, 50.0, 0.0}, 0, travel_aligning},
        {"fading out", {50.0, 0.0, 0.0}, travel_cloak_fading_out, travel_aligning},
        {"fading in", {50.0, 0.0, 0.0}, travel_cloak_fading_in, travel_aligning},
    };
    for (const Case& c : cases) {
        dynamic* const craft = traveller(travel_aligning);
        craft->anomaly->entry = c.entry;
        craft->cloak = c.cloak;
        frame(craft);
        EXPECT_EQ(craft->anomaly->state, c.state) << c.what;
    }

    // Abeam, the nose turns at most 0x800 a frame and gets there in the end.
    dynamic* const craft = traveller(travel_aligning);
    craft->anomaly->entry = {0.0, 50.0, 0.0};
    // A quarter turn is 0x4000, or eight steps of 0x800. The counter starts at 1 and so ends one
    // above the number of calls, which means the check below asks for at least seven. The limit of
    // 100 ends the loop if the craft never comes round.
    int frames = 1;
    for (; frames < 100 && craft->anomaly->state == travel_aligning; ++frames)
        frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_jump_effect);
    EXPECT_GE(frames, 0x4000 / 0x800);
    vec3d nose;
    // Column 0 of the orientation is the nose direction. A y part above 0.99 puts it within about
    // 8 degrees of the entry point.
    EXPECT_GT(frame3d_get_column(nose, craft->orient, 0).y, 0.99);
}

TEST_F(HyperspaceTravelTest, ASeenJumpShowsItsEffectOnTheTowChainAndWaitsForIt)
{
    dynamic* const craft = traveller(travel_aligning);
    dynamic* const towed = make(sol_, {-100.0, 0.0, 0.0}, 10.0f, BODY);
    dynamic* const loose = make(sol_, {-200.0, 0.0, 0.0}, 10.0f, BODY);
    tow(craft, towed);
    // Setting towing without calling tow leaves a pointer with no beam behind it. The walk along
    // the chain must stop at towed, so loose gets no effect, flag or timer.
    towed->towing = loose;  // the beam no longer holds it
    scripted_effect_model& own = model_of(craft);
    scripted_effect_model& hauled = model_of(towed);
    scripted_effect_model& dropped = model_of(loose);
    // A progress of 0 keeps an effect running and 1 ends it, which lets the test decide which
    // member finishes first.
    own.progress = 0.0f;
    hauled.progress = 0.0f;

    frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_jump_effect);
    for (const dynamic* member : {craft, towed}) {
        EXPECT_EQ(member->model_instance->effectMode, 1);
        EXPECT_EQ(member->model_instance->effectStrength, 100.0f);
        EXPECT_EQ(member->model_instance->effectPercent(), 100);
        EXPECT_NE(member->coll_flags & COLL_CLOAK_FADE, 0);
    }
    EXPECT_EQ(dropped.effectStrength, 0.0f);
    EXPECT_EQ(loose->coll_flags & COLL_CLOAK_FADE, 0);

    // The craft's own effect is over, but transit would leave the towed object's effect
    // unfinished, so the state must hold until both have reached 1.
    own.progress = 1.0f;
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_jump_effect) << "the towed object's effect still runs";
    hauled.progress = 1.0f;
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, ANOMALY_IN_TRANSIT);
    EXPECT_EQ(craft->fx_timer, 5000);
    EXPECT_EQ(towed->fx_timer, 5000);
    EXPECT_EQ(loose->fx_timer, 0);
}

TEST_F(HyperspaceTravelTest, CloakedOrUnseenTravellersWaitFiveSecondsWithoutAnEffect)
{
    struct Case {
        const char* what;
        int32_t cloak;
        bool player_here;
        bool map_here;
    };
    // Each case removes one condition for being seen. In the last, the player is in the right
    // region, but an open map shows another one, and the map takes precedence.
    const Case cases[] = {
        {"cloaked", travel_cloak_cloaked, true, false},
        {"in another region", 0, false, false},
        {"not on the open map", 0, true, true},
    };
    for (const Case& c : cases) {
        dynamic* const craft = traveller(travel_aligning);
        craft->cloak = c.cloak;
        if (!c.player_here)
            player_craft->region = vega_;
        map_region = c.map_here ? vega_ : nullptr;
        scripted_effect_model& model = model_of(craft);

        frame(craft);
        EXPECT_EQ(craft->jump_fx_timer, 5.0f) << c.what;
        EXPECT_EQ(craft->anomaly->state, travel_aligning) << c.what;
        // frame calls only hyperspace_travel, so the test has to run the timer down by hand. At
        // 0.01 the craft still waits; at -0.02 the wait is over, and the timer is parked at -200.
        craft->jump_fx_timer = 0.01f;  // as the object's update counts it down
        frame(craft);
        EXPECT_EQ(craft->anomaly->state, travel_aligning) << c.what;
        craft->jump_fx_timer = -0.02f;
        frame(craft);
        EXPECT_EQ(craft->anomaly->state, ANOMALY_IN_TRANSIT) << c.what;
        EXPECT_EQ(craft->jump_fx_timer, -200.0f) << c.what;
        EXPECT_EQ(model.effectStrength, 0.0f) << c.what;
        EXPECT_EQ(craft->coll_flags & COLL_CLOAK_FADE, 0) << c.what;
        map_region = nullptr;
    }

    // The map's region is the viewed one while the map is open.
    dynamic* const craft = traveller(travel_aligning);
    // The reverse of the last case: the player is away, but the open map shows Sol, so the jump
    // counts as seen and its effect starts at once.
    player_craft->region = vega_;
    map_region = sol_;
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_jump_effect);
}

TEST_F(HyperspaceTravelTest, TheTravelEasesInAndOutAlongACubicAndTheSpeedIsCapped)
{
    // 100 km from entry to exit. The speed is the distance times the share (mirrored after half
    // way) over the time so far.
    struct Case {
        int32_t elapsed;
        int32_t duration;
        double share;
        float speed;
    };
    // With t as elapsed over duration, the share is 4t³ up to half way and 1 - 4(1 - t)³ after it.
    // At 2000 of 8000, t is 0.25 and the share 0.0625, so 6250 m over 2 s gives 3125 m/s. At 6000
    // the mirrored share is again 0.0625, but over 6 s.
    const Case cases[] = {
        {1000, 8000, 0.5 / 64.0, 100000.0f / 128.0f},
        {2000, 8000, 0.0625, 3125.0f},
        {4000, 8000, 0.5, 12500.0f},
        {6000, 8000, 0.9375, 100000.0f * 0.0625f / 6.0f},
        {8000, 8000, 1.0, 0.0f},
        {100, 200, 0.5, 262144.0f},  // 500000 m/s at the peak
    };
    for (const Case& c : cases) {
        dynamic* const craft = traveller(ANOMALY_IN_TRANSIT, c.duration);
        craft->anomaly->elapsed = c.elapsed;
        frame(craft);
        EXPECT_NEAR(motion_vec_b.x, 50.0 + 100000.0 * c.share, 1e-2) << c.elapsed << "/" << c.duration;
        EXPECT_EQ(motion_vec_a.x, motion_vec_b.x);
        EXPECT_TRUE(steer_requested);
        // The tolerance scales with the speed, so at the end of the travel, where 0 is expected,
        // the match must be exact.
        EXPECT_NEAR(craft->speed, c.speed, c.speed * 1e-5f) << c.elapsed << "/" << c.duration;
        EXPECT_NEAR(craft->vel.x, c.speed, c.speed * 1e-5f) << c.elapsed << "/" << c.duration;
    }
}

TEST_F(HyperspaceTravelTest, ATravelOfNoDurationHasArrived)
{
    // With a duration of 0, elapsed over duration would be 0/0 for the first value and 33/0 for
    // the second. Both must put the craft at the exit and leave no infinity or NaN in its speed or
    // velocity.
    for (const int32_t elapsed : {0, 33}) {
        dynamic* const craft = traveller(ANOMALY_IN_TRANSIT, 0);
        craft->anomaly->elapsed = elapsed;
        frame(craft);
        EXPECT_EQ(motion_vec_b.x, 100050.0) << elapsed;
        EXPECT_TRUE(std::isfinite(craft->speed)) << elapsed;
        EXPECT_TRUE(std::isfinite(craft->vel.x)) << elapsed;
    }
}

TEST_F(HyperspaceTravelTest, AnObjectNoLongerActiveIsOnlyBraked)
{
    dynamic* const craft = traveller(ANOMALY_IN_TRANSIT, 8000);
    // Half way through, an active craft would be placed at x = 50050. This one must stay at x = 0
    // and only have its velocity halved.
    craft->anomaly->elapsed = 4000;
    craft->status = STATUS_DESTROYED;
    craft->vel = {0.0, 30.0, 0.0};
    frame(craft);
    EXPECT_EQ(craft->vel.y, 15.0);
    EXPECT_EQ(motion_vec_a.x, 0.0);
}

TEST_F(HyperspaceTravelTest, ThePlayersDriveStartsRechargingInTheLast1500Ms)
{
    struct Case {
        const char* what;
        bool player;
        int32_t elapsed;
        int32_t recharge;
        int32_t after;
    };
    // The recharge starts once less than 1500 ms remain: 8500 of 10000 leaves exactly 1500 and
    // does nothing, while 8501 leaves 1499. A recharge already running is not overwritten.
    const Case cases[] = {
        {"1500 ms before the end", true, 8500, 0, 0},
        {"1499 ms before the end", true, 8501, 0, jump_test::jumper_recharge_ms + 1500},
        {"already recharging", true, 9000, 300, 300},
        {"another craft", false, 9000, 0, 0},
    };
    for (const Case& c : cases) {
        dynamic* const craft = traveller(ANOMALY_IN_TRANSIT, 10000);
        craft->anomaly->elapsed = c.elapsed;
        craft->jump_recharge = c.recharge;
        // traveller has already made a separate craft the player's, so the travelling one has to
        // take its place here.
        if (c.player)
            player_craft = craft;
        frame(craft);
        EXPECT_EQ(craft->jump_recharge, c.after) << c.what;
    }
}

TEST_F(HyperspaceTravelTest, ArrivalShowsTheEffectWhereTheJumpShowedIt)
{
    struct Case {
        const char* what;
        int32_t cloak;
        bool effect_running;
        int32_t state;
    };
    // COLL_CLOAK_FADE, left on from the jump, tells the arrival that an effect was shown. Without
    // it, or under a full cloak, the craft skips to removal; during a fade it stays in this state
    // and tries again next frame.
    const Case cases[] = {
        {"seen jump", 0, true, travel_arrival_effect},
        {"unseen jump", 0, false, ANOMALY_REMOVE},
        {"cloaked since", travel_cloak_cloaked, true, ANOMALY_REMOVE},
        {"fading", travel_cloak_fading_in, true, ANOMALY_TRANSIT_OVER},
    };
    for (const Case& c : cases) {
        dynamic* const craft = traveller(ANOMALY_TRANSIT_OVER);
        craft->cloak = c.cloak;
        craft->attack_reported = 1;
        if (c.effect_running)
            craft->coll_flags |= COLL_CLOAK_FADE;
        scripted_effect_model& model = model_of(craft);
        frame(craft);
        EXPECT_EQ(craft->anomaly->state, c.state) << c.what;
        // attack_reported is cleared on leaving this state, whichever way the craft goes, and kept
        // while a fade holds it there.
        EXPECT_EQ(craft->attack_reported, c.state == ANOMALY_TRANSIT_OVER ? 1 : 0) << c.what;
        EXPECT_EQ(model.effectStrength, c.state == travel_arrival_effect ? 100.0f : 0.0f) << c.what;
        EXPECT_EQ(model.effectMode, c.state == travel_arrival_effect ? 1 : 0) << c.what;
    }
}

TEST_F(HyperspaceTravelTest, TheArrivalEndsWhenTheChainAndTheTravellerHaveFinished)
{
    dynamic* const craft = traveller(travel_arrival_effect);
    dynamic* const towed = make(sol_, {-100.0, 0.0, 0.0}, 10.0f, BODY);
    tow(craft, towed);
    scripted_effect_model& own = model_of(craft);
    scripted_effect_model& hauled = model_of(towed);
    for (dynamic* member : {craft, towed})
        member->coll_flags |= COLL_CLOAK_FADE;
    // The craft's own effect is finished first, to show that this does not end the arrival while
    // the towed object's effect still runs.
    own.progress = 1.0f;
    hauled.progress = 0.5f;

    frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_arrival_effect);
    EXPECT_EQ(towed->fx_timer, 5000);
    EXPECT_NE(towed->coll_flags & COLL_CLOAK_FADE, 0);

    hauled.progress = 1.0f;
    own.progress = 0.5f;
    // Zeroing the timer shows that it is set to 5000 again in the very frame in which the towed
    // object's effect ends and its model is restored.
    towed->fx_timer = 0;
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, travel_arrival_effect) << "its own effect still runs";
    EXPECT_EQ(towed->coll_flags & COLL_CLOAK_FADE, 0);
    EXPECT_EQ(hauled.effectMode, 0);
    EXPECT_EQ(hauled.effectTexture(), "particle_silver.tga");
    EXPECT_EQ(towed->fx_timer, 5000);

    // With the chain already done, the craft's own effect is the last thing awaited. Its end
    // restores the model, clears the flags and marks the anomaly for removal in one frame.
    own.progress = 1.0f;
    craft->attack_reported = 1;
    frame(craft);
    EXPECT_EQ(craft->anomaly->state, ANOMALY_REMOVE);
    EXPECT_EQ(craft->fx_timer, 5000);
    EXPECT_EQ(craft->attack_reported, 0);
    EXPECT_EQ(craft->coll_flags & COLL_CLOAK_FADE, 0);
    EXPECT_EQ(own.effectMode, 0);
    EXPECT_EQ(own.effectTexture(), "particle_silver.tga");
}

}  // namespace
