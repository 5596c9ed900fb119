// The tactical step of 2,000 mixed objects a frame, with the motion step after it as the object
// update runs them at 33 ms frames: craft circle a body, others chase them (breaking off and coming
// back) or fly in their formation, fly to a far station, follow their route lists, land on the
// planet (and are put back in the air once down), and walking machines walk and turn. Reports the
// time per object and fails when a frame allocates (counted in the sanitizer build).
#include <benchmark/benchmark.h>

#include <vector>

#include "objects/dynamic.h"
#include "bench/frame_steps.h"
#include "support/tactical_kit.h"

namespace {

using test_support::TacticalKit;

constexpr int tactical_bench_objects = 2000;
constexpr int tactical_bench_kinds = 7;
constexpr int tactical_bench_route_points = 8;
constexpr double tactical_bench_route_leg = 2000.0;
constexpr double tactical_bench_landing_height = 600.0;

enum tactical_bench_kind { ORBITING, CHASING, ESCORTING, TRAVELLING, ROUTING, LANDING, WALKING };

class TacticalWorld {
public:
    TacticalWorld()
    {
        body_ = kit_.make(test_support::TACTICAL_BODY, kit_.space(), vec3d{});
        station_ = kit_.make(test_support::TACTICAL_BODY, kit_.space(), vec3d{0.0, 0.0, 300000.0});
        objects_.reserve(tactical_bench_objects);
        for (int i = 0; i < tactical_bench_objects; ++i)
            objects_.push_back(make(i));
    }

    void frame()
    {
        for (dynamic* object : objects_) {
            TacticalKit::frame(object);
            if (object->ai_state == AI_STATE_LANDING_OPS || object->on_ground != 0)
                relaunch(object);
        }
    }

private:
    dynamic* make(int i)
    {
        const double lane = static_cast<double>(i) * 7.0;
        switch (static_cast<tactical_bench_kind>(i % tactical_bench_kinds)) {
        case ORBITING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.space(), vec3d{8000.0, 0.0, lane});
            craft->target = body_;
            craft->steer_point = vec3d{8000.0, 100.0, lane};
            craft->ai_state = AI_STATE_ORBIT;
            return craft;
        }
        case CHASING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.space(), vec3d{-3000.0, lane, 0.0});
            kit_.arm(craft, test_support::TACTICAL_ROUND);
            craft->target = objects_.back();
            craft->ai_state = AI_STATE_PURSUE;
            return craft;
        }
        case ESCORTING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.space(), vec3d{7000.0, lane, 0.0});
            craft->leader = objects_[static_cast<size_t>(i - 2)];
            craft->target = craft->leader;
            craft->goal = vec3d{-200.0, 100.0, 0.0};
            craft->ai_state = AI_STATE_ESCORT;
            return craft;
        }
        case TRAVELLING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.space(), vec3d{lane, 0.0, 0.0});
            craft->target = station_;
            craft->ai_state = AI_STATE_COLLIDE;
            return craft;
        }
        case ROUTING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.space(), vec3d{0.0, lane, 5000.0});
            for (int n = 1; n <= tactical_bench_route_points; ++n)
                craft->waypoints_add(vec3d{n * tactical_bench_route_leg, lane, 5000.0 + (n % 2) * 500.0}, -1, 0);
            craft->ai_state = AI_STATE_TARGET_SEARCH;
            return craft;
        }
        case LANDING: {
            dynamic* const craft = kit_.make(test_support::TACTICAL_FIGHTER, kit_.surface(),
                                             vec3d{lane, 0.0, tactical_bench_landing_height});
            relaunch(craft);
            return craft;
        }
        default: {
            dynamic* const walker = kit_.make(test_support::TACTICAL_TANK, kit_.surface(), vec3d{lane, 5000.0, 0.0});
            walker->ai_state = static_cast<uint8_t>(AI_STATE_WALK_AHEAD + i % 7);
            return walker;
        }
        }
    }

    // A landed craft is put back in the air to land again.
    static void relaunch(dynamic* craft)
    {
        craft->pos.z = tactical_bench_landing_height;
        craft->orient.origin = craft->pos;
        craft->on_ground = 0;
        craft->vel = vec3d{100.0, 0.0, 0.0};
        frame3d_identity(craft->orient);
        craft->orient.origin = craft->pos;
        craft->entry_point = vec3d{craft->pos.x + 1500.0, 0.0, 0.0};
        craft->move_mode = MOVE_NONE;
        craft->ai_state = AI_STATE_LAND;
    }

    TacticalKit kit_;
    dynamic* body_ = nullptr;
    dynamic* station_ = nullptr;
    std::vector<dynamic*> objects_;
};

void BM_tactical_step_of_2000_mixed_objects(benchmark::State& state)
{
    TacticalWorld world;
    for (int i = 0; i < 30; ++i)
        world.frame();
    run_frames_without_allocation(state, world, "a frame allocated");
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * tactical_bench_objects,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_tactical_step_of_2000_mixed_objects)->Unit(benchmark::kMillisecond);

}  // namespace
