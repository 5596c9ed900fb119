// Two craft of a wing jump toward a body 500 km abeam, at 33 ms frames with the frame time and the
// game clock kept by the frame clock, as the object update and the frame loop drive them: the
// approach opens each one's anomaly, the motion step brakes, aligns and carries them through it,
// and the region's anomaly tick ends the travel and lets them out. The player watches the first;
// the second is cloaked and jumps unseen after its five-second wait.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/frame_clock.h"
#include "core/random.h"
#include "model/draw_effects.h"
#include "tests/objects/jump_fixture.h"
#include "world/anomalies.h"
#include "world/game_clock.h"
#include "world/world_tick.h"

namespace {

using jump_test::BODY;

constexpr int jump_trace_frame_ms = 33;
constexpr int jump_trace_cloaked = 2;

// The multimedia timer of the trace, which the models' jump effects run on as well.
uint32_t jump_trace_now = 0;

// What one traveller went through: its phases in order, and when and where things happened.
struct jump_trace_log {
    std::vector<int32_t> phases;
    int wait_started_ms = -1;
    int travel_started_ms = -1;
    int travel_ended_ms = -1;
    vec3d exit{};
    float peak_speed = 0.0f;
    int peak_elapsed = 0;
    int32_t duration = 0;
};

class JumpTrace : public jump_test::JumpTest {
protected:
    void SetUp() override
    {
        JumpTest::SetUp();
        jump_trace_now = 0;
        model_effect_clock = [] { return jump_trace_now; };
    }

    void TearDown() override
    {
        model_effect_clock = saved_effect_clock_;
        frame_ms = saved_frame_ms_;
        JumpTest::TearDown();
    }

    // A craft of the wing at pos heading +x at 100 m/s, ordered to the body.
    dynamic* wingman(const vec3d& pos)
    {
        dynamic* const craft = make(sol_, pos, 10.0f);
        craft->model_instance = new dvModel;
        craft->vel = {100.0, 0.0, 0.0};
        craft->speed = 100.0f;
        craft->move_mode = MOVE_FOLLOW;
        craft->target = goal_;
        return craft;
    }

    // The object update's part for one craft: the approach while not in hyperspace, the motion
    // step, the position committed, and the jump-effect timer counted down.
    void update(dynamic& craft, jump_trace_log& log)
    {
        motion_vec_a = craft.pos;
        if (craft.anomaly == nullptr) {
            vec3d to_goal;
            craft.goal_range = vec3d_length(vec3d_sub(to_goal, goal_->pos, craft.pos));
            motion_vec_b = goal_->pos;
            craft.hyperspace_jump(goal_);
        }
        craft.motion_step(frame_ms);
        craft.commit_position();
        if (craft.jump_fx_timer >= 0.0f)
            craft.jump_fx_timer -= static_cast<float>(frame_ms) / 1000.0f;
        if (log.wait_started_ms < 0 && craft.jump_fx_timer > 0.0f)
            log.wait_started_ms = game_ms;
        note(craft, log);
    }

    void note(const dynamic& craft, jump_trace_log& log)
    {
        if (craft.anomaly == nullptr)
            return;
        const ::anomaly& jump = *craft.anomaly;
        if (log.phases.empty() || log.phases.back() != jump.state)
            log.phases.push_back(jump.state);
        if (jump.state != ANOMALY_IN_TRANSIT)
            return;
        if (log.travel_started_ms < 0)
            log.travel_started_ms = game_ms;
        log.exit = jump.exit;
        log.duration = jump.duration;
        if (craft.speed > log.peak_speed) {
            log.peak_speed = craft.speed;
            log.peak_elapsed = jump.elapsed;
        }
    }

    // One pass of the frame loop: the objects, the region's anomalies, then the clock.
    // A craft that has come out is left where it arrived.
    void frame()
    {
        const std::pair<dynamic*, jump_trace_log*> wing[] = {{seen_, &seen_log_}, {cloaked_, &cloaked_log_}};
        for (const auto& [craft, log] : wing) {
            if (log->travel_ended_ms < 0)
                update(*craft, *log);
        }
        anomaly_tick(sol_, frame_ms);
        for (const auto& [craft, log] : wing) {
            note(*craft, *log);
            if (craft->anomaly == nullptr && log->travel_started_ms >= 0 && log->travel_ended_ms < 0)
                log->travel_ended_ms = game_ms;
        }
        advance_game_clock();
        measure_frame_time(now_ += jump_trace_frame_ms);
        jump_trace_now = static_cast<uint32_t>(now_);
    }

    dynamic* goal_ = nullptr;
    dynamic* seen_ = nullptr;
    dynamic* cloaked_ = nullptr;
    jump_trace_log seen_log_;
    jump_trace_log cloaked_log_;
    int now_ = 0;
    const int saved_frame_ms_ = frame_ms;
    uint32_t (*const saved_effect_clock_)() = model_effect_clock;
};

double jump_trace_distance(const vec3d& a, const vec3d& b)
{
    vec3d between;
    return vec3d_length(vec3d_sub(between, a, b));
}

TEST_F(JumpTrace, AWingJumpsThroughEveryPhaseSeenAndUnseen)
{
    // Fixed draws for the exits' scatter, whatever earlier tests drew.
    game_srand(1);
    goal_ = make(sol_, {0.0, 500000.0, 0.0}, 10.0f, BODY);
    player_craft = make(sol_, {0.0, -1000.0, 0.0}, 10.0f, BODY);
    seen_ = wingman({});
    cloaked_ = wingman({0.0, -200.0, 0.0});
    cloaked_->cloak = jump_trace_cloaked;

    reset_frame_time(now_);
    measure_frame_time(now_ += jump_trace_frame_ms);
    const int start_ms = game_ms;
    int frames = 0;
    while ((seen_->anomaly != nullptr || cloaked_->anomaly != nullptr || frames == 0) && frames < 1000) {
        frame();
        ++frames;
        ASSERT_EQ(frame_ms, jump_trace_frame_ms);
    }
    ASSERT_LT(frames, 1000) << "still travelling";
    EXPECT_EQ(game_ms - start_ms, frames * jump_trace_frame_ms);

    const std::vector<int32_t> seen_phases = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<int32_t> unseen_phases = {0, 1, 3, 4, 6};
    EXPECT_EQ(seen_log_.phases, seen_phases);
    EXPECT_EQ(cloaked_log_.phases, unseen_phases);

    // The unseen jump starts five seconds after the nose came round, within a frame.
    ASSERT_GE(cloaked_log_.wait_started_ms, 0);
    EXPECT_GE(cloaked_log_.travel_started_ms - cloaked_log_.wait_started_ms, 5000);
    EXPECT_LE(cloaked_log_.travel_started_ms - cloaked_log_.wait_started_ms, 5000 + 2 * jump_trace_frame_ms);
    // The seen jump waits for its jump effect to run its five seconds.
    EXPECT_GE(seen_log_.travel_started_ms - start_ms, 5000);

    const std::pair<dynamic*, jump_trace_log*> wing[] = {{seen_, &seen_log_}, {cloaked_, &cloaked_log_}};
    for (const auto& [craft, log] : wing) {
        // Each travel lasts the jump time at full level (the seen one also its arrival effect's
        // five seconds), ends on the exit point short of the goal and lets the craft out with its
        // drive recharging.
        EXPECT_EQ(log->duration, jump_test::jumper_jump_time);
        const int arrival_effect_ms = craft == seen_ ? 5000 : 0;
        EXPECT_NEAR(log->travel_ended_ms - log->travel_started_ms, jump_test::jumper_jump_time + arrival_effect_ms,
                    3 * jump_trace_frame_ms);
        // The last frame puts it at entry + (exit - entry), which rounds back onto the exit's own
        // bits for the exits these draws and the executable's fixed direction table give.
        EXPECT_EQ(craft->pos.x, log->exit.x);
        EXPECT_EQ(craft->pos.y, log->exit.y);
        // Five of the goal's radii short, scattered by up to two of the craft's radii.
        EXPECT_NEAR(jump_trace_distance(craft->pos, goal_->pos), 50.0, 20.0);
        EXPECT_EQ(craft->jump_recharge, jump_test::jumper_recharge_ms);
        EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);

        // The speed peaks half way at the mean speed of the whole way over half the time.
        EXPECT_NEAR(log->peak_elapsed, jump_test::jumper_jump_time / 2, jump_trace_frame_ms);
        EXPECT_NEAR(log->peak_speed, 500000.0 / (jump_test::jumper_jump_time / 1000.0), 500.0);
    }
    EXPECT_EQ(sol_->anomalies, nullptr);
    EXPECT_EQ(seen_->model_instance->effectTexture(), "particle_silver.tga") << "the arrival closed";
    EXPECT_EQ(cloaked_->model_instance->effectStrength, 0.0f) << "nothing shown of the cloaked jump";
}

}  // namespace
