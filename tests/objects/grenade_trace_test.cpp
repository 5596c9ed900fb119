// A grenade lobbed over flat ground runs through the grenade step at 33 ms frames, with the frame
// time and the game clock kept by the frame clock, as the object update drives it: it flies,
// bounces with its fuse restarted each time, and comes to rest on the ground.
#include <gtest/gtest.h>

#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"
#include "world/game_clock.h"

namespace {

constexpr int grenade_trace_type = 1;
constexpr int grenade_trace_frame_ms = 33;

class GrenadeTrace : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        sine_table_fill();
        object_type_source frag = object_type("GRENADE_FRAG.3D", 30);
        frag.def.spin[1] = 300;
        kit_.types({object_type("NONE.3D", 0), frag});
        kit_.regions({"Meadow"});
        meadow_ = kit_.region_named("Meadow");
        meadow_->surface_kind = 7;
    }

    void TearDown() override
    {
        for (dynamic* object = meadow_->objects; object != nullptr;) {
            dynamic* const next = object->next;
            dynamic_release(object);
            object = next;
        }
        meadow_->objects = nullptr;
        frame_ms = saved_frame_ms_;
        settle_factor = saved_settle_factor_;
    }

    dynamic* throw_grenade(const vec3d& from, const vec3d& velocity)
    {
        dynamic* const grenade = dynamic_allocate();
        grenade->place(meadow_, grenade_trace_type, nullptr);
        grenade->radius = 0.1f;
        grenade->pos = from;
        grenade->orient.origin = from;
        grenade->vel = velocity;
        grenade->next = meadow_->objects;
        meadow_->objects = grenade;
        return grenade;
    }

    // One pass of the frame loop for the grenade: the object update's part, then the clock.
    void frame(dynamic& grenade)
    {
        now_ += grenade_trace_frame_ms;
        motion_vec_a = grenade.pos;
        grenade.fp_fuse_ms += frame_ms;
        grenade.grenade_step(static_cast<float>(frame_ms) * 0.001f);
        advance_game_clock();
        measure_frame_time(now_);
    }

    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    ::region* meadow_ = nullptr;
    int now_ = 0;
    const int saved_frame_ms_ = frame_ms;
    const float saved_settle_factor_ = settle_factor;
};

struct grenade_bounce_note {
    int game_ms;
    double x;
    double rebound;  // vertical speed after the bounce
};

TEST_F(GrenadeTrace, ALobbedGrenadeBouncesTwiceAndLiesStill)
{
    dynamic& grenade = *throw_grenade({0.0, 0.0, 2.0}, {8.5, 0.0, 18.0});
    reset_frame_time(now_);
    measure_frame_time(now_ += grenade_trace_frame_ms);
    const int start_ms = game_ms;

    std::vector<grenade_bounce_note> bounces;
    int frames = 0;
    while (grenade.fp_byte_f != 3 && frames < 600) {
        const uint8_t state = grenade.fp_byte_f;
        frame(grenade);
        ++frames;
        EXPECT_EQ(frame_ms, grenade_trace_frame_ms);
        if (grenade.fp_byte_f != state && grenade.fp_byte_f != 3) {
            bounces.push_back({game_ms - start_ms, grenade.pos.x, grenade.vel.z});
            EXPECT_EQ(grenade.fp_fuse_ms, 0) << "each bounce restarts the fuse";
        }
    }
    ASSERT_EQ(grenade.fp_byte_f, 3) << "still bouncing after " << frames << " frames";
    EXPECT_EQ(game_ms - start_ms, frames * grenade_trace_frame_ms);

    // Up and down from 2 m at 18 m/s takes close to four seconds; each bounce keeps 0.3 of the
    // vertical speed, so the next hop is short and its landing slow enough to stop the grenade.
    ASSERT_EQ(bounces.size(), 2u);
    EXPECT_NEAR(bounces[0].game_ms, 3800, 150);
    EXPECT_GT(bounces[0].rebound, 0.0);
    EXPECT_LT(bounces[1].rebound, 0.3 * bounces[0].rebound + 1.0);
    EXPECT_GT(bounces[1].x, bounces[0].x);
    EXPECT_EQ(grenade.pos.z, 0.0) << "at rest on the ground";
    EXPECT_EQ(grenade.vel.x, 0.0);

    // At rest it stays where it fell, and its fuse keeps running.
    const vec3d rest = grenade.pos;
    const int fuse = grenade.fp_fuse_ms;
    for (int i = 0; i < 30; ++i)
        frame(grenade);
    EXPECT_EQ(grenade.pos.x, rest.x);
    EXPECT_EQ(grenade.pos.z, rest.z);
    EXPECT_EQ(grenade.fp_fuse_ms, fuse + 30 * grenade_trace_frame_ms);
}

}  // namespace
