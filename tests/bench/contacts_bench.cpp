// The contact list over a planet surface with 2,000 objects, 200 of them within the radar's
// 5,000-unit range: a full rebuild (the walk of every object), and 100 frames whose readers ask for
// the list each frame while it goes stale once (the rebuilds are counted). Neither may allocate.
#include <benchmark/benchmark.h>

#include "objects/craft_control.h"
#include "support/allocation_watch.h"
#include "support/sensor_world.h"
#include "world/contact_list.h"

namespace {

constexpr int contacts_bench_objects = 2000;
constexpr int contacts_bench_in_range = 200;
constexpr int contacts_bench_frames = 100;

class ContactField : public test_support::SensorWorld {
public:
    ContactField()
    {
        player->region = terra;
        control().radar_range_mode = 1;
        for (int k = 0; k < contacts_bench_objects; ++k) {
            const double x = k < contacts_bench_in_range ? 100.0 + k * 20.0 : 6000.0 + k * 10.0;
            make(test_support::SENSOR_CRUISER, {x, 0, 0}, test_support::sensor_enemy_race, terra);
        }
        contacts_rebuild(terra);  // the first build of a region has no range
    }
};

void finish(benchmark::State& state, long allocations, const char* what)
{
    const bool counted = test_support::watching_allocations();
    if (counted && allocations != 0)
        state.SkipWithError(what);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}

void BM_contacts_rebuild(benchmark::State& state)
{
    const ContactField field;
    long allocations = 0;
    for (auto _ : state) {
        contact_count = -1;
        const long before = test_support::allocations_so_far();
        benchmark::DoNotOptimize(contacts_rebuild(field.terra));
        allocations += test_support::allocations_so_far() - before;
    }
    state.counters["listed"] = contact_count;
    finish(state, allocations, "the rebuild allocated");
}
BENCHMARK(BM_contacts_rebuild);

void BM_contacts_hundred_frames(benchmark::State& state)
{
    const ContactField field;
    long allocations = 0;
    int rebuilds = 0;
    for (auto _ : state) {
        rebuilds = 0;
        const long before = test_support::allocations_so_far();
        for (int frame = 0; frame < contacts_bench_frames; ++frame) {
            if (frame == contacts_bench_frames / 2)
                contact_count = -1;  // an object changed
            rebuilds += contacts_rebuild(field.terra) ? 1 : 0;
        }
        allocations += test_support::allocations_so_far() - before;
    }
    state.counters["rebuilds_per_100_frames"] = rebuilds;
    finish(state, allocations, "the readers allocated");
}
BENCHMARK(BM_contacts_hundred_frames);

}  // namespace
