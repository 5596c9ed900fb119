// Steering and motion of 2,000 mixed objects a frame, as the object update runs them at 33 ms
// frames: craft in space and over the planet and ships at sea steer for goal points and take the
// motion step, persons walk on the land, rounds fly. Reports simulated seconds per second on one
// core (the goal is 100) and fails when a frame allocates (counted in the sanitizer build).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "ai/item_manager.h"
#include "bench/frame_steps.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"

namespace {

using test_support::object_type;

constexpr int motion_bench_objects = 2000;
constexpr int motion_bench_frame_ms = 33;
constexpr float motion_bench_dt = motion_bench_frame_ms * 0.001f;
constexpr double motion_bench_leg = 3000.0;       // from a steering object's start to its goal
constexpr double motion_bench_arrived = 300.0;
constexpr double motion_bench_round_range = 20000.0;

enum : int16_t { BENCH_CRAFT, BENCH_PERSON, BENCH_SHIP, BENCH_ROUND };

struct motion_bench_object {
    dynamic* object = nullptr;
    vec3d start{};
    vec3d goal{};
    float cruise = 0.0f;
};

// Two regions of the kit: space and a planet surface with sea, land and a plateau.
class MotionWorld {
public:
    MotionWorld()
    {
        sine_table_fill();
        object_type_source craft = object_type("CRAFT.3D", 22, 0x20 | 0x8 | 0x80);
        craft.def.vmax = 400;
        craft.def.vcruise = 200;
        craft.def.vmin = 50;
        object_type_source person = object_type("PERSON.3D", 5);
        person.def.ceiling = 1000.0f;
        object_type_source ship = object_type("SHIP.3D", 17, 0x20 | 0x80000 | 0x80);
        ship.def.vmax = 20;
        ship.def.vcruise = 15;
        object_type_source round = object_type("ROUND.3D", 0, 0x4000);
        round.def.vmax = 900;
        kit_.types({craft, person, ship, round});
        kit_.regions({"Sol", "Terra"});
        space_ = kit_.region_named("Sol");
        surface_ = kit_.region_named("Terra");
        surface_->surface_kind = 7;
        frame_ms = motion_bench_frame_ms;
        settle_factor = 1.0f;
        objects_.reserve(motion_bench_objects);
        for (int i = 0; i < motion_bench_objects; ++i)
            objects_.push_back(make(i));
    }
    MotionWorld(const MotionWorld&) = delete;
    MotionWorld& operator=(const MotionWorld&) = delete;
    ~MotionWorld()
    {
        for (motion_bench_object& o : objects_)
            dynamic_release(o.object);
    }

    // One frame of every object.
    void frame()
    {
        for (motion_bench_object& o : objects_)
            step(o);
        advance_phase_timers();
        wrap_phase_timers();
    }

private:
    motion_bench_object make(int i)
    {
        const auto type = static_cast<int16_t>(i % 4);
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->objdef = &object_types[type];
        object->motion_def = object->objdef;
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->slot = -1;
        object->crew_index = -1;
        object->contact_slot = -1;
        object->nav_region = -1;
        object->level_a = 100;
        object->radius = type == BENCH_SHIP ? 40.0f : 5.0f;
        object->move_mode = MOVE_FOLLOW;
        frame3d_identity(object->orient);
        const double lane = static_cast<double>(i / 4) * 9.0;
        motion_bench_object o;
        o.object = object;
        switch (type) {
        case BENCH_CRAFT:
            object->region = (i / 4) % 2 == 0 ? space_ : surface_;
            o.start = vec3d{1000.0 + lane, lane, 800.0};
            o.cruise = 200.0f;
            break;
        case BENCH_PERSON:
            object->region = surface_;
            object->items = &items_;
            object->air_ms = object->air_capacity();
            o.start = vec3d{100.0 + lane, lane, 0.0};
            o.cruise = 1.5f;
            break;
        case BENCH_SHIP:
            object->region = surface_;
            o.start = vec3d{-500.0 - lane, lane, 0.0};
            o.cruise = 15.0f;
            break;
        default:
            object->region = space_;
            o.start = vec3d{0.0, lane, 0.0};
            object->vel = vec3d{900.0, 0.0, 0.0};
            break;
        }
        // Goals lie off at angles that differ from object to object, so every one keeps turning.
        const double heading = static_cast<double>(i) * 0.7;
        o.goal = vec3d{o.start.x + std::cos(heading) * motion_bench_leg, o.start.y + std::sin(heading) * motion_bench_leg,
                       o.start.z};
        object->pos = o.start;
        object->orient.origin = o.start;
        object->prev_pos = o.start;
        return o;
    }

    // The forward-speed request the AI makes toward the object's cruise speed.
    static void request_speed(motion_bench_object& o)
    {
        dynamic& object = *o.object;
        vec3d nose;
        frame3d_get_column(nose, object.orient, 0);
        object.speed = (o.cruise - vec3d_dot(object.vel, nose)) * motion_bench_dt;
    }

    // At its goal an object turns back for its start.
    static void next_leg(motion_bench_object& o)
    {
        vec3d left;
        vec3d_sub(left, o.goal, o.object->pos);
        if (left.x * left.x + left.y * left.y > motion_bench_arrived * motion_bench_arrived)
            return;
        const vec3d back = o.start;
        o.start = o.goal;
        o.goal = back;
    }

    static void step(motion_bench_object& o)
    {
        dynamic& object = *o.object;
        if (object.objdef_index == BENCH_ROUND) {
            object.free_flight(motion_bench_frame_ms);
            if (object.pos.x > motion_bench_round_range) {
                object.pos.x = 0.0;
                object.orient.origin = object.pos;
            }
            return;
        }
        motion_vec_a = object.pos;
        next_leg(o);
        request_speed(o);
        if (object.objdef_index == BENCH_PERSON) {
            object.fp_motion_step(motion_bench_frame_ms);
        } else {
            motion_vec_b = o.goal;
            steer_requested = true;
            object.steer_to_goal(motion_bench_dt);
            object.motion_step(motion_bench_frame_ms);
            if (object.region->surface_kind == 0)
                object.planet_keep_out();
        }
        object.commit_position();
    }

    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    dvItemMgr items_;
    region* space_ = nullptr;
    region* surface_ = nullptr;
    std::vector<motion_bench_object> objects_;
};

void BM_motion_of_2000_mixed_objects(benchmark::State& state)
{
    MotionWorld world;
    // Settle the world first: ships find their waterline, persons their feet.
    for (int i = 0; i < 100; ++i)
        world.frame();
    run_frames_without_allocation(state, world, "a frame allocated");
    state.counters["simulated_s_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * motion_bench_frame_ms * 0.001, benchmark::Counter::kIsRate);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * motion_bench_objects,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_motion_of_2000_mixed_objects)->Unit(benchmark::kMicrosecond);

}  // namespace
