#include <gtest/gtest.h>

#include <algorithm>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/flight_kit.h"
#include "support/script_probe.h"
#include "support/scripted_terrain.h"
#include "terrain/ground_probe.h"
#include "world/game_clock.h"

namespace {

using namespace test_support;

constexpr int plateau_trace_frame_ms = 33;
constexpr double plateau_trace_speed = 200.0;
// The craft heads for points this far ahead at this height above their ground.
constexpr double plateau_trace_lead = 3000.0;
constexpr double plateau_trace_cruise = 150.0;
constexpr double plateau_trace_cliff_x = 4000.0;
constexpr double plateau_trace_edge_x = 9000.0;
constexpr float plateau_trace_plateau = 500.0f;
constexpr int plateau_trace_slice_ms = 50;

// A fighter cruising 150 m over flat land toward a 500 m plateau with a sheer face, across it and
// off the map beyond, frame by frame as the per-object update runs it: steering toward a point
// ahead, the motion step with its ground contact, the committed position, terrain following in
// slices of at most 50 ms, then the clocks.
class PlateauTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        terrain_.layout().sea_to_x = -1e9;
        terrain_.layout().land_height = 0.0f;
        terrain_.layout().plateau_from_x = plateau_trace_cliff_x;
        terrain_.layout().plateau_height = plateau_trace_plateau;
        terrain_.layout().map_edge_x = plateau_trace_edge_x;
        frame_ms = plateau_trace_frame_ms;
        settle_factor = 1.0f;
        clear_recorded_calls();
        craft_ = kit_.make(FLIGHT_FIGHTER, kit_.surface(), {0.0, 0.0, plateau_trace_cruise});
        craft_->vel = {plateau_trace_speed, 0.0, 0.0};
        craft_->prev_pos = craft_->pos;
    }

    void TearDown() override
    {
        frame_ms = saved_frame_ms_;
        settle_factor = saved_settle_factor_;
    }

    static double ground_at(double x)
    {
        return std::max(pte_height_at({x, 0.0, 0.0}), 0.0f);
    }

    void frame(bool follow_terrain)
    {
        dynamic& o = *craft_;
        motion_vec_a = o.pos;
        const double ahead = o.pos.x + plateau_trace_lead;
        motion_vec_b = {ahead, 0.0, ground_at(ahead) + plateau_trace_cruise};
        const float dt = static_cast<float>(frame_ms) * 0.001f;
        o.steer_to_goal(dt);
        vec3d local;
        o.speed = static_cast<float>(plateau_trace_speed - frame3d_unrotate(local, o.orient, o.vel).x);
        o.motion_step(frame_ms);
        o.commit_position();
        for (int left = frame_ms; follow_terrain && left > 0; left -= plateau_trace_slice_ms)
            o.terrain_follow(std::min(left, plateau_trace_slice_ms));
        advance_phase_timers();
        wrap_phase_timers();
        advance_game_clock();
    }

    FlightKit kit_;
    ScriptedTerrain terrain_;
    dynamic* craft_ = nullptr;
    const int saved_frame_ms_ = frame_ms;
    const float saved_settle_factor_ = settle_factor;
};

TEST_F(PlateauTrace, ACraftClimbsOverThePlateauAndDescendsBeyondIt)
{
    const int start_ms = game_ms;
    test_support::ScriptProbe probe;
    probe.watch(*craft_, {test_support::probe_destroyed()});
    double lowest_over_plateau = 1e9;
    double lowest_over_land = 1e9;
    while (craft_->pos.x < plateau_trace_edge_x + 4000.0 && game_ms - start_ms < 120000) {
        frame(true);
        const double clearance = craft_->pos.z - ground_at(craft_->pos.x);
        ASSERT_GT(clearance, 0.0) << "hit the ground at x " << craft_->pos.x;
        ASSERT_EQ(craft_->on_ground, 0) << "x " << craft_->pos.x;
        if (craft_->pos.x >= plateau_trace_cliff_x && craft_->pos.x < plateau_trace_edge_x)
            lowest_over_plateau = std::min(lowest_over_plateau, clearance);
        else if (craft_->pos.x < plateau_trace_cliff_x - 3000.0)
            lowest_over_land = std::min(lowest_over_land, clearance);
    }
    EXPECT_GE(craft_->pos.x, plateau_trace_edge_x + 4000.0) << "it kept going";
    EXPECT_EQ(craft_->level_a, 100) << "no ground collision";
    EXPECT_EQ(probe.runs(*craft_), test_support::probe_runs::none) << "never destroyed";
    // The look-ahead saw the face coming: the craft topped it with room to spare, and held clear of
    // the plateau while its goal beyond the map edge drew it down.
    EXPECT_GT(lowest_over_plateau, 25.0);
    EXPECT_GT(lowest_over_land, 100.0);
    // Off the plateau it went back down toward its cruise height.
    EXPECT_LT(craft_->pos.z, plateau_trace_plateau);
    EXPECT_EQ(craft_->move_mode, MOVE_FOLLOW);
}

TEST_F(PlateauTrace, WithoutTheLookAheadTheSameCraftFliesIntoTheFace)
{
    const int start_ms = game_ms;
    while (craft_->pos.x < plateau_trace_cliff_x + 100.0 && craft_->on_ground == 0 && game_ms - start_ms < 60000)
        frame(false);
    EXPECT_EQ(craft_->on_ground, 1);
    EXPECT_LT(craft_->level_a, 100) << "the crash damaged it";
}

}  // namespace
