// Saving and loading the running world: the test world with a few hundred free objects, written
// to its image and loaded back from it. Each reports the bytes of the file and the ratio of its
// time to a plain copy of the same bytes; the load also reports its allocations per object (the
// decoder allocates per object and per list, not per field).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "core/region_table.h"
#include "mission/save_file.h"
#include "mission/save_file_staging.h"
#include "objects/dynamic.h"
#include "support/allocation_watch.h"
#include "support/save_world.h"

namespace {

constexpr int save_bench_rocks = 300;
constexpr int save_bench_copies = 64;

void save_bench_fill(test_support::SaveWorld& world)
{
    world.populate();
    for (int i = 0; i < save_bench_rocks; ++i) {
        const vec3d at{10.0 * i, 0, 0};
        region* const where = i % 2 == 0 ? world.alpha() : world.beta();
        dynamic* const rock = where->create_object(test_support::SAVE_WORLD_ROCK, at, {at.x + 1, 0, 0});
        rock->target = world.rock;
    }
}

// Seconds per plain copy of the image, over enough copies to be measured.
double save_bench_copy_seconds(const std::vector<uint8_t>& image)
{
    std::vector<uint8_t> copy(image.size());
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < save_bench_copies; ++i) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / save_bench_copies;
}

int save_bench_object_count()
{
    int count = 0;
    for (int i = 0; i < region_count; ++i) {
        for (const dynamic* object = regions[i].objects; object != nullptr; object = object->next)
            ++count;
    }
    return count;
}

void BM_save_world(benchmark::State& state)
{
    test_support::SaveWorld world;
    save_bench_fill(world);
    std::vector<uint8_t> image;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        image = save_file_image();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["file_bytes"] = static_cast<double>(image.size());
    state.counters["copy_ratio"] = seconds / static_cast<double>(state.iterations()) / save_bench_copy_seconds(image);
}
BENCHMARK(BM_save_world)->Unit(benchmark::kMillisecond);

void BM_load_world(benchmark::State& state)
{
    test_support::SaveWorld world;
    save_bench_fill(world);
    const std::vector<uint8_t> image = save_file_image();
    const int objects = save_bench_object_count();
    double seconds = 0.0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.empty();
        state.ResumeTiming();
        const long before = test_support::allocations_on_this_thread();
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<saved_world> decoded = save_file_decode(image);
        if (decoded == nullptr) {
            state.SkipWithError("the image did not decode");
            break;
        }
        save_file_apply(*decoded);
        decoded.reset();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += test_support::allocations_on_this_thread() - before;
    }
    const auto runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["file_bytes"] = static_cast<double>(image.size());
    state.counters["copy_ratio"] = seconds / runs / save_bench_copy_seconds(image);
    state.counters["objects"] = objects;
    if (test_support::watching_allocations())
        state.counters["allocations_per_object"] = static_cast<double>(allocations) / runs / objects;
    state.SetLabel(test_support::watching_allocations() ? "allocations counted" : "allocations not counted");
}
BENCHMARK(BM_load_world)->Unit(benchmark::kMillisecond);

}  // namespace
