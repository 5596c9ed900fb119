// The collision pass over regions of 250, 500 and 1000 mixed objects (craft and rocks) that stand
// apart in pairs: the two of a pair within reach of each other, every pair far from the
// rest. Each run times the pass against a brute-force count of the sphere overlaps of the same
// ordered pairs (processor time of the thread) and reports the ratio; the contacts the pass finds
// must equal the pairs that count finds, and the pass may not allocate once it has met a region of
// the size.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "world/collision_pass.h"

namespace {

using test_support::class_of;
using test_support::object_type;

enum : int16_t { COLL_BENCH_NONE, COLL_BENCH_CRAFT, COLL_BENCH_ROCK };

constexpr double coll_bench_spacing = 400.0;
constexpr double coll_bench_pair_gap = 0.3;

// The calling thread's processor time: other processes on a loaded machine do not count.
double coll_bench_thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The library (1.7) takes the statistics of a size's repetitions from the first one even when that
// one failed, and a failed run has no statistics: a failure is therefore repeated by every later
// repetition of the size, so that either the first one passed or none is summed up.
std::map<int64_t, std::string> coll_bench_failures;

class CollisionBenchRegion {
public:
    explicit CollisionBenchRegion(int objects)
    {
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CRAFT", COLL_BENCH_CRAFT, {"OBJECT"}),
                      class_of("ROCK", COLL_BENCH_ROCK, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CRAFT.3D", OBJTYPE_FIGHTER),
                    object_type("ROCK.3D", OBJTYPE_ASTEROID)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        // Below a radius of 1 every test of the model answers at once: contacts are decided by reach.
        for (const char* file : {"CRAFT.3D", "ROCK.3D"})
            kit_.group(file, 0.5f, test_support::model_node(file));
        sol_ = kit_.region_named("Sol");
        dynamic** tail = &sol_->objects;
        for (int i = 0; i < objects; ++i) {
            const int pair = i / 2;
            const vec3d at{(pair % 20) * coll_bench_spacing + (i % 2) * coll_bench_pair_gap,
                           (pair / 20) * coll_bench_spacing, 0.0};
            dynamic* const object = dynamic_allocate();
            object->init(sol_, static_cast<int16_t>(COLL_BENCH_CRAFT + pair % 2), nullptr, false);
            object->pos = object->orient.origin = object->prev_pos = object->sweep_from = at;
            // One shared leader: the pairs exchange momentum but do no damage.
            object->leader = sol_->objects;
            *tail = object;
            tail = &object->next;
            all_.push_back(object);
            places_.push_back(at);
        }
        frame_ms = 33;
    }
    CollisionBenchRegion(const CollisionBenchRegion&) = delete;
    CollisionBenchRegion& operator=(const CollisionBenchRegion&) = delete;
    ~CollisionBenchRegion() { sol_->free_lists(); }

    // Every object is put back at rest at its place, as its frame's motion left it: the responses
    // of the last pass pushed the pairs apart.
    void reset()
    {
        for (size_t i = 0; i < all_.size(); ++i) {
            dynamic* const o = all_[i];
            o->pos = o->orient.origin = o->prev_pos = o->sweep_from = places_[i];
            vec3d_clear(o->vel);
            o->last_collider = nullptr;
            o->grace_ms = 0;
        }
    }

    void pass() { collide_region(sol_); }

    int contacts() const
    {
        int n = 0;
        for (const dynamic* o : all_)
            n += o->last_collider != nullptr ? 1 : 0;
        return n;
    }

    // Ordered pairs whose spheres, doubled as the pass reaches, overlap.
    int brute_force_overlaps() const
    {
        int n = 0;
        for (const dynamic* a : all_) {
            for (const dynamic* b : all_) {
                if (a == b)
                    continue;
                const double reach = 2.0 * (a->radius + b->radius);
                const double dx = a->pos.x - b->pos.x;
                const double dy = a->pos.y - b->pos.y;
                const double dz = a->pos.z - b->pos.z;
                n += dx * dx + dy * dy + dz * dz <= reach * reach ? 1 : 0;
            }
        }
        return n;
    }

private:
    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    std::vector<dynamic*> all_;
    std::vector<vec3d> places_;
};

void BM_collide_region(benchmark::State& state)
{
    CollisionBenchRegion world(static_cast<int>(state.range(0)));
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    double pass_s = 0.0;
    double brute_s = 0.0;
    int overlaps = 0;
    // The pass keeps its sorting storage between frames: the first frame in a region this large
    // sizes it.
    world.pass();
    for (auto _ : state) {
        world.reset();
        double start = coll_bench_thread_seconds();
        overlaps = world.brute_force_overlaps();
        // Through a const reference: GCC's read-write form of the barrier loses the count at -O1.
        benchmark::DoNotOptimize(std::as_const(overlaps));
        brute_s += coll_bench_thread_seconds() - start;
        start = coll_bench_thread_seconds();
        const long before = test_support::allocations_so_far();
        world.pass();
        allocations += test_support::allocations_so_far() - before;
        pass_s += coll_bench_thread_seconds() - start;
    }
    const double ratio = brute_s > 0.0 ? pass_s / brute_s : 0.0;
    state.counters["pass_per_brute_force"] = ratio;
    state.counters["contacts"] = world.contacts();
    state.counters["overlaps"] = overlaps;
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    const auto first_failure = [&]() -> std::string {
        if (counted && allocations != 0)
            return "the collision pass allocated";
        if (world.contacts() != overlaps)
            return "the pass found " + std::to_string(world.contacts()) + " contacts for " + std::to_string(overlaps)
                + " sphere overlaps";
        return "";
    };
    std::string& failure = coll_bench_failures[state.range(0)];
    if (failure.empty())
        failure = first_failure();
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
}
BENCHMARK(BM_collide_region)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
