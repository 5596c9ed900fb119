// Whole frames through the real frame pass with collisions on: two fighters on a collision course
// bounce apart with damage and the log's collision line, a missile stops where it strikes a
// station and explodes, and a pod set down on a carrier's deck comes to rest and moves with it.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "shell/entry.h"
#include "shell/flight_frames.h"
#include "shell/frame_loop.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int16_t {
    trace_none,
    trace_fighter,
    trace_station,
    trace_missile,
    trace_carrier,
    trace_pod,
};

constexpr int trace_frame_ms = 33;

class CollisionTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", trace_fighter, {"OBJECT"}),
                      class_of("STATION", trace_station, {"OBJECT"}), class_of("MISSILE", trace_missile, {"OBJECT"}),
                      class_of("CARRIER", trace_carrier, {"OBJECT"}), class_of("POD", trace_pod, {"OBJECT"})});
        // 0x20: the type moves under its own power.
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES | 0x20);
        fighter.def.vmax = 1000;
        fighter.def.hull_max = 100;
        object_type_source station = object_type("STATION.3D", OBJTYPE_STATION, OBJDEF_FLAG_INSTALLATION);
        station.def.hull_max = 5000;
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 5.0f;
        missile.def.energy = 250;
        missile.def.life_ms = 20000;
        object_type_source carrier =
            object_type("CARRIER.3D", OBJTYPE_CARRIER, OBJDEF_FLAG_INSTALLATION | OBJDEF_FLAG_FLIES | 0x20);
        carrier.def.vmax = 100;
        carrier.def.hull_max = 5000;
        object_type_source pod = object_type("POD.3D", OBJTYPE_CARGO, OBJDEF_FLAG_FLIES | 0x20);
        pod.def.vmax = 200;
        // A flyer slower than this on the ground stays down.
        pod.def.vmin = 50;
        kit_.types({object_type("NONE.3D", 0), fighter, station, missile, carrier, pod});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        box("FIGHTER.3D", 10.0f);
        box("STATION.3D", 300.0f);
        box("MISSILE.3D", 2.0f);
        box("CARRIER.3D", 100.0f);
        box("POD.3D", 2.0f);
        sol_ = region_load(kit_.region_named("Sol"), false, false);

        host_services.present_frame = [] {};
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        craft_slots[1].slot = 1;
        dynamic* const player = &craft_slots[1];
        player->init(sol_, trace_fighter, nullptr, true);
        player->pos = player->orient.origin = player->prev_pos = vec3d{0.0, 50000.0, 0.0};
        sol_->insert_object(player, nullptr);
        shell_test::begin_flight_frames(player);
    }

    void TearDown() override
    {
        free_regions();
        craft_slots[1].free_parts(false);
        for (object_group* g = group_newest; g != nullptr; g = g->older)
            test_support::free_collision_caches(*g);
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
    }

    void box(const char* file, float r)
    {
        kit_.group(file, r, test_support::box_model(dvVector(-r, -r, -r), dvVector(r, r, r)))->flags |=
            OBJECT_GROUP_KEEP;
    }

    dynamic* make(int16_t type, const vec3d& pos, const vec3d& look)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        object->pos = object->orient.origin = object->prev_pos = pos;
        object->face_towards(pos, look);
        sol_->insert_object(object, nullptr);
        return object;
    }

    void pass()
    {
        frame_ms = trace_frame_ms;
        last_tick_ms = elapsed_ms() - trace_frame_ms;
        ASSERT_FALSE(run_frame_pass());
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

// A fighter rams one that holds its place: both are damaged once, the log has the collision line,
// and they part with the rammed one ahead.
TEST_F(CollisionTraceTest, FightersOnACollisionCourseBounceApart)
{
    test_support::CapturedDebugLog log(1);
    dynamic* const a = make(trace_fighter, vec3d{-200.0, 0.0, 0.0}, vec3d{0.0, 0.0, 0.0});
    dynamic* const b = make(trace_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{100.0, 0.0, 0.0});
    a->order = b->order = ORDER_HOLD;
    a->vel = vec3d{700.0, 0.0, 0.0};
    int contact_frame = -1;
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_NO_FATAL_FAILURE(pass());
        if (contact_frame < 0 && b->last_collider == a)
            contact_frame = frame;
        if (contact_frame >= 0) {
            SCOPED_TRACE(frame);
            EXPECT_GT(b->vel.x, a->vel.x) << "the two close in again";
            EXPECT_GT(b->pos.x, a->pos.x);
        }
    }
    ASSERT_GE(contact_frame, 0) << "the fighters never met";
    EXPECT_LT(a->hull, 100);
    EXPECT_LT(b->hull, 100);
    const std::string lines = log.text();
    const std::string line = std::string(region_name(sol_)) + ":" + object_display_name(a) + " and " +
                             object_display_name(b) + " collided (dmg:";
    const size_t at = lines.find(line);
    ASSERT_NE(at, std::string::npos) << lines;
    EXPECT_EQ(lines.find(line, at + 1), std::string::npos) << "damaged twice";
}

// A missile homing on a station stops on the station's face and explodes there, doing its damage
// once.
TEST_F(CollisionTraceTest, AMissileStopsWhereItStrikesAndExplodes)
{
    test_support::CapturedDebugLog log(1);
    dynamic* const station = make(trace_station, vec3d{0.0, 0.0, 0.0}, vec3d{100.0, 0.0, 0.0});
    station->order = ORDER_HOLD;
    dynamic* const missile = make(trace_missile, vec3d{-1500.0, 0.0, 0.0}, vec3d{0.0, 0.0, 0.0});
    missile->target = station;
    // Drawn, as in the viewed region: the explosion turns its model into a wreck. The test's tree
    // takes the place of the instance the set-up made.
    delete missile->model_instance;
    missile->model_instance = new dvModel;
    int frame = 0;
    while (missile->status == STATUS_ACTIVE && frame < 150) {
        ASSERT_NO_FATAL_FAILURE(pass());
        ++frame;
    }
    ASSERT_EQ(missile->status, STATUS_DESTROYED) << "the missile never struck";
    EXPECT_NEAR(missile->pos.x, -300.0, 0.01);
    EXPECT_DOUBLE_EQ(vec3d_length(missile->vel), 0.0);
    for (int more = 0; more < 10; ++more)
        ASSERT_NO_FATAL_FAILURE(pass());
    const std::string lines = log.text();
    const size_t hit = lines.find("250 unit hit on ");
    ASSERT_NE(hit, std::string::npos) << lines;
    EXPECT_EQ(lines.find("250 unit hit on ", hit + 1), std::string::npos) << lines;
    EXPECT_NE(lines.find(std::string(object_display_name(missile)) + " destroyed by Collision\n"), std::string::npos);
}

// Over a planet surface a pod dropped onto a carrier's deck comes to rest there, is listed after
// the carrier and moves with it.
TEST_F(CollisionTraceTest, APodComesToRestOnACarriersDeckAndMovesWithIt)
{
    sol_->surface_kind = 7;
    dynamic* const pod = make(trace_pod, vec3d{0.0, 0.0, 1106.0}, vec3d{100.0, 0.0, 1106.0});
    dynamic* const carrier = make(trace_carrier, vec3d{0.0, 0.0, 1000.0}, vec3d{100.0, 0.0, 1000.0});
    carrier->order = pod->order = ORDER_HOLD;
    pod->vel = vec3d{0.0, 0.0, -60.0};
    int landed_frame = -1;
    double offset_x = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
        // The carrier is kept under way; the pod only falls.
        carrier->vel = vec3d{30.0, 0.0, 0.0};
        ASSERT_NO_FATAL_FAILURE(pass());
        if (landed_frame < 0 && pod->support == carrier)
            landed_frame = frame;
        // It settles on the deck in the frame after it landed.
        if (landed_frame < 0 || frame < landed_frame + 2)
            continue;
        SCOPED_TRACE(frame);
        ASSERT_EQ(pod->support, carrier);
        if (frame == landed_frame + 2)
            offset_x = pod->pos.x - carrier->pos.x;
        EXPECT_NEAR(pod->pos.x - carrier->pos.x, offset_x, 0.5);
        EXPECT_NEAR(pod->pos.z, carrier->pos.z + 100.0, 2.0);
    }
    ASSERT_GE(landed_frame, 0) << "the pod never came to rest";
    EXPECT_GT(carrier->pos.x, 20.0);
    const dynamic* o = sol_->objects;
    while (o != carrier && o != pod)
        o = o->next;
    EXPECT_EQ(o, carrier) << "the pod is updated before the carrier it rests on";
}

}  // namespace
