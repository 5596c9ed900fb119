// The small per-frame services of the object record over a busy world: goals, goal positions,
// system levels and the towing share. None may allocate.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"

namespace {

using test_support::object_type;

// Times four services of the object record by calling each one on every object of a prebuilt
// world. The world is built once per benchmark, outside the timed loop, and is only reached
// through its object list after that. Each benchmark hands a small lambda to the shared runner,
// which adds up the numbers it returns so that the calls cannot be optimised away. The runner also
// compares allocation counts around each sweep and turns any growth into an error.
constexpr int service_objects = 10000;

enum : int16_t { SERVICE_FLYER, SERVICE_FREIGHTER, SERVICE_TURRET };

// 10,000 objects in one region: each targets the next, every tenth tows the one after it.
class ServiceWorld {
public:
    ServiceWorld()
    {
        // The position in this list is the number that i % 3 yields below, so object 4 gets index
        // 1, the freighter.
        kit_.types({object_type("FLYER.3D", 22, 0x8), object_type("FREIGHTER.3D", 2), object_type("TURRET.3D", 14, 0x80)});
        kit_.regions({"Sol"});
        region* const sol = kit_.region_named("Sol");
        objects_.reserve(service_objects);
        for (int i = 0; i < service_objects; ++i) {
            dynamic* const object = dynamic_allocate();
            object->objdef_index = static_cast<int16_t>(i % 3);
            object->flags = DYN_FLAG_LIVE;
            object->status = STATUS_ACTIVE;
            object->region = sol;
            object->nav_region = -1;
            object->radius = 10.0f + static_cast<float>(i % 7);
            object->pos = {static_cast<double>(i), 0.0, 0.0};
            frame3d_identity(object->orient);
            objects_.push_back(object);
        }
        for (int i = 0; i < service_objects; ++i) {
            // The modulo closes the ring: object 9999 targets object 0, so no object is left
            // without a target.
            objects_[i]->target = objects_[(i + 1) % service_objects];
            // The last tower is 9990 and tows 9991, so i + 1 needs no wrap here. Both ends of each
            // link are set, and since towers are ten apart no object is in two pairs.
            if (i % 10 == 0) {
                objects_[i]->towing = objects_[i + 1];
                objects_[i + 1]->towed_by = objects_[i];
            }
        }
    }
    ServiceWorld(const ServiceWorld&) = delete;
    ServiceWorld& operator=(const ServiceWorld&) = delete;
    ~ServiceWorld()
    {
        // This body runs before the members are destroyed, so the kit still exists while the
        // objects are released.
        for (dynamic* object : objects_)
            dynamic_release(object);
    }

    const std::vector<dynamic*>& objects() const { return objects_; }

private:
    test_support::ObjectKit kit_;
    std::vector<dynamic*> objects_;
};

// Runs `service` over every object each iteration; reports ns per object and whether anything
// allocated.
template <class Service>
void run_over_objects(benchmark::State& state, Service service)
{
    ServiceWorld world;
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        // The count is read once on each side of a whole sweep, so its cost is spread over 10,000
        // calls.
        const long before = test_support::allocations_so_far();
        double sum = 0.0;
        for (dynamic* object : world.objects())
            sum += service(*object);
        benchmark::DoNotOptimize(sum);
        allocations += test_support::allocations_so_far() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError("the service allocated");
    // As a rate this would be objects per second; inverting it gives seconds per object, which the
    // library prints with a small-unit suffix such as n.
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * service_objects,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * service_objects);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}

void BM_get_goal(benchmark::State& state)
{
    // The pointer becomes 0 or 1 so that it can join the runner's sum.
    run_over_objects(state, [](dynamic& object) { return static_cast<double>(object.get_goal() != nullptr); });
}
BENCHMARK(BM_get_goal);

void BM_goal_position(benchmark::State& state)
{
    run_over_objects(state, [](dynamic& object) {
        vec3d at;
        return object.goal_position(at, true).z;
    });
}
BENCHMARK(BM_goal_position);

void BM_engine_and_weapons_levels(benchmark::State& state)
{
    run_over_objects(state, [](dynamic& object) {
        return static_cast<double>(object.engine_level() + object.weapons_level());
    });
}
BENCHMARK(BM_engine_and_weapons_levels);

void BM_tow_speed_percent(benchmark::State& state)
{
    run_over_objects(state, [](dynamic& object) { return static_cast<double>(object.tow_speed_percent()); });
}
BENCHMARK(BM_tow_speed_percent);

}  // namespace
