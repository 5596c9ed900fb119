#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "support/scripted_terrain.h"
#include "world/game_clock.h"

namespace {

constexpr int sinking_trace_frame_ms = 33;
constexpr double sinking_trace_sea_x = -3000.0;
constexpr float sinking_trace_depth = 60.0f;
constexpr float sinking_trace_radius = 50.0f;
constexpr float sinking_trace_keel = 5.0f;      // ground height of the carrier's type
constexpr int sinking_trace_seabed_ms = 900000;  // a naval type's time on the bottom

// A carrier (a water craft) hit below the waterline in a surface region of the kit lists, sinks bow first, comes
// to rest on the seabed and is destroyed there, frame by frame as the frame loop runs it.
class SinkingTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", 1, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CARRIER.3D", OBJTYPE_CARRIER, 0x20 | 0x80000)});
        kit_.regions({"Oceanus"});
        sine_table_fill();
        kit_.craft_slots();
        sea_ = kit_.region_named("Oceanus");
        sea_->surface_kind = 7;
        terrain_.layout().sea_to_x = 0.0;
        terrain_.layout().sea_depth = sinking_trace_depth;
        object_types[1].ground_height = sinking_trace_keel;
        frame_ms = sinking_trace_frame_ms;
        settle_factor = 0.0f;  // the region has just loaded

        carrier_ = dynamic_allocate();
        carrier_->init(sea_, 1, nullptr, false);
        carrier_->radius = sinking_trace_radius;
        carrier_->pos = vec3d{sinking_trace_sea_x, 0.0, 0.0};
        carrier_->orient.origin = carrier_->pos;
        carrier_->prev_pos = carrier_->pos;
    }

    void TearDown() override
    {
        carrier_->free_parts(false);
        dynamic_release(carrier_);
        frame_ms = saved_frame_ms_;
        settle_factor = saved_settle_factor_;
    }

    // One pass of the frame loop for the carrier: its motion, then the clocks.
    void frame()
    {
        motion_vec_a = carrier_->pos;
        carrier_->speed = 0.0f;
        carrier_->motion_step(frame_ms);
        carrier_->commit_position();
        advance_phase_timers();
        wrap_phase_timers();
        advance_game_clock();
        ms_ += frame_ms;
    }

    // Runs frames until the move mode changes or the time runs out; returns the mode reached.
    uint8_t run_until_mode_changes(int limit_ms)
    {
        const uint8_t mode = carrier_->move_mode;
        const int end = ms_ + limit_ms;
        while (carrier_->move_mode == mode && ms_ < end)
            frame();
        return carrier_->move_mode;
    }

    double up_z() const { return carrier_->orient.rotation[2][2]; }

    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    region* sea_ = nullptr;
    dynamic* carrier_ = nullptr;
    int ms_ = 0;
    const int saved_frame_ms_ = frame_ms;
    const float saved_settle_factor_ = settle_factor;
};

TEST_F(SinkingTrace, ACarrierListsSinksBowFirstRestsOnTheSeabedAndIsDestroyed)
{
    ASSERT_EQ(carrier_->status, STATUS_ACTIVE);
    ASSERT_TRUE(carrier_->is_naval());
    const uint8_t sailing = carrier_->move_mode;

    // Afloat, the waves rock it by a degree or two while the region settles.
    for (int i = 0; i < 150; ++i)
        frame();
    EXPECT_EQ(settle_factor, 1.0f);
    EXPECT_EQ(carrier_->move_mode, sailing);
    EXPECT_GT(up_z(), std::cos(2.1 * 3.14159265358979 / 180.0));
    EXPECT_LT(std::fabs(carrier_->pos.z - 0.5 * sinking_trace_keel), carrier_->radius);

    // Destroyed afloat, it does not explode: it lists for 8 s, rolling over toward 33.75 degrees.
    test_support::ScriptProbe probe;
    probe.watch(*carrier_, {test_support::probe_destroyed()});
    carrier_->kill(nullptr, true, "Excessive Damage");
    EXPECT_EQ(carrier_->status, STATUS_ACTIVE);
    const int listed_at = ms_;
    EXPECT_EQ(run_until_mode_changes(20000), MOVE_SINKING);
    EXPECT_NEAR(ms_ - listed_at, 8000, sinking_trace_frame_ms);
    EXPECT_EQ(carrier_->derelict, 1);
    EXPECT_LT(up_z(), std::cos(25.0 * 3.14159265358979 / 180.0));

    // Sinking, it goes down bow first until the hull meets the bottom 60 m down.
    double lowest_up_z = 1.0;
    double lowest_nose_z = 1.0;
    const int sank_at = ms_;
    while (carrier_->move_mode == MOVE_SINKING && ms_ - sank_at < 60000) {
        frame();
        lowest_up_z = std::min(lowest_up_z, up_z());
        lowest_nose_z = std::min(lowest_nose_z, static_cast<double>(carrier_->orient.rotation[2][0]));
    }
    ASSERT_EQ(carrier_->move_mode, MOVE_ON_SEABED);
    EXPECT_LT(lowest_up_z, std::cos(45.0 * 3.14159265358979 / 180.0));
    EXPECT_LT(lowest_nose_z, -std::sin(30.0 * 3.14159265358979 / 180.0));
    EXPECT_EQ(carrier_->sink_timer, sinking_trace_seabed_ms);

    // On the seabed it lies still at its keel's height, turning upright on the flat bottom.
    frame();
    const vec3d rest = carrier_->pos;
    EXPECT_NEAR(rest.z, -sinking_trace_depth + sinking_trace_keel, 1e-9);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(carrier_->pos.x, rest.x);
    EXPECT_EQ(carrier_->pos.z, rest.z);
    EXPECT_GT(up_z(), 0.999);
    EXPECT_EQ(probe.runs(*carrier_), test_support::probe_runs::none) << "whole on the bottom";

    // After its time on the bottom it is destroyed there, once, and this time it explodes.
    const int bottom_at = ms_ - 101 * sinking_trace_frame_ms;
    test_support::CapturedDebugLog log(1);
    while (probe.runs(*carrier_) == test_support::probe_runs::none && ms_ - bottom_at < sinking_trace_seabed_ms + 1000)
        frame();
    EXPECT_NEAR(ms_ - bottom_at, sinking_trace_seabed_ms, sinking_trace_frame_ms);
    EXPECT_EQ(test_support::without_script_lines(log.text()), "MUL/MIL CARRIER.3D destroyed by Sinking\nMUL/MIL CARRIER.3D exploded\n");
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(probe.runs(*carrier_), test_support::probe_runs::once);
}

}  // namespace
