// The think step of 500 craft and 200 persons with every think countdown due in every frame: the
// region pass at 33 ms frames with the AI, against the same frames with every countdown far off.
// Reports simulated seconds per second of the thread's processor time of both and their ratio (the
// wall clock would charge the work with other processes' time on a loaded machine); the AI frames
// must run at least 20 times faster than real time, and the steady state, which launches nothing
// and moves no cargo, must not allocate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <climits>
#include <vector>

#include "bench/paired_timing.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/region_update.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "world/alliance.h"

namespace {

using test_support::class_of;
using test_support::object_type;

constexpr int think_bench_craft = 500;
constexpr int think_bench_persons = 200;
constexpr int think_bench_frame_ms = 33;
constexpr int think_bench_warm_frames = 30;
constexpr int think_bench_pairs = 9;
constexpr int think_bench_frames_per_pair = 10;
constexpr double think_bench_floor = 20.0;
constexpr uint8_t think_bench_terran = 1;
constexpr uint8_t think_bench_gammulan = 10;  // at war with the Terrans

enum : int16_t { THINK_NONE, THINK_FIGHTER, THINK_PERSON };

class ThinkWorld {
public:
    ThinkWorld()
    {
        sine_table_fill();
        game_srand(11);
        // Armed with one gun of no reach: the craft choose targets but never fire, so the frames
        // launch nothing.
        test_support::class_source fighter_class = class_of("FIGHTER", THINK_FIGHTER, {"OBJECT"});
        fighter_class.guns = std::vector<std::string>{"FIGHTER"};
        kit_.classes({class_of("OBJECT", 0, {}), fighter_class, class_of("PERSON", THINK_PERSON, {"OBJECT"})});
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES | 0x20);
        fighter.def.vmax = 300;
        fighter.def.vcruise = 200;
        fighter.def.accel = 50.0f;
        fighter.def.max_range = 5000.0f;
        kit_.types({object_type("NONE.3D", 0), fighter, object_type("PERSON.3D", OBJTYPE_PERSON)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        for (const char* file : {"FIGHTER.3D", "PERSON.3D"})
            kit_.group(file, 10.0f, test_support::model_node(file));
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;
        alliance_init();
        dynamic** tail = &sol_->objects;
        for (int i = 0; i < think_bench_craft + think_bench_persons; ++i) {
            const bool craft = i < think_bench_craft;
            dynamic* const object = dynamic_allocate();
            object->init(sol_, craft ? THINK_FIGHTER : THINK_PERSON, nullptr, false);
            object->pos = object->orient.origin = object->prev_pos = vec3d{(i % 30) * 2000.0, (i / 30) * 2000.0, 0.0};
            object->race = i % 2 == 0 ? think_bench_terran : think_bench_gammulan;
            object->order_sad(-1, -1);
            object->ai_state = AI_STATE_PURSUE;
            *tail = object;
            tail = &object->next;
            objects_.push_back(object);
        }
        frame_ms = think_bench_frame_ms;
    }
    ThinkWorld(const ThinkWorld&) = delete;
    ThinkWorld& operator=(const ThinkWorld&) = delete;
    ~ThinkWorld()
    {
        sol_->free_lists();
        sol_->loaded = 0;
    }

    // One frame, every object thinking in it or none.
    void frame(bool think)
    {
        for (dynamic* object : objects_)
            object->think_ms = think ? 0 : INT_MAX / 2;
        update_region_objects(think_bench_frame_ms, sol_, false);
    }

private:
    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    std::vector<dynamic*> objects_;
};

double think_bench_seconds(ThinkWorld& world, bool think, long& allocations)
{
    const long before = test_support::allocations_on_this_thread();
    const double start = thread_seconds();
    for (int i = 0; i < think_bench_frames_per_pair; ++i)
        world.frame(think);
    const double spent = thread_seconds() - start;
    allocations += test_support::allocations_on_this_thread() - before;
    return spent;
}

void BM_think_step_500_craft_200_persons(benchmark::State& state)
{
    ThinkWorld world;
    for (int i = 0; i < think_bench_warm_frames; ++i)
        world.frame(true);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    PairedMedians medians;
    for (auto _ : state) {
        std::vector<TimedPair> pairs;
        for (int p = 0; p < think_bench_pairs; ++p) {
            long floor_allocations = 0;
            const double floor = think_bench_seconds(world, false, floor_allocations);
            const double work = think_bench_seconds(world, true, allocations);
            pairs.push_back({floor, work});
        }
        medians = paired_medians(pairs);
    }
    const double simulated = think_bench_frames_per_pair * think_bench_frame_ms / 1000.0;
    const double with_ai = medians.work > 0.0 ? simulated / medians.work : 0.0;
    state.counters["sim_s_per_thread_s_with_ai"] = with_ai;
    state.counters["sim_s_per_thread_s_without_ai"] = medians.floor > 0.0 ? simulated / medians.floor : 0.0;
    state.counters["ai_cost_ratio"] = medians.ratio;
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    if (counted && allocations != 0) {
        state.SkipWithError("the think steps allocated");
    } else if (with_ai < think_bench_floor) {
        char failure[160];
        std::snprintf(failure, sizeof failure,
                      "below 20 times real time with every object thinking: %.1f (%.1f without the think steps)",
                      with_ai, medians.floor > 0.0 ? simulated / medians.floor : 0.0);
        state.SkipWithError(failure);
    }
}
BENCHMARK(BM_think_step_500_craft_200_persons)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
