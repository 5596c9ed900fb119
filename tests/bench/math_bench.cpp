// Fixed-point trigonometry, muldiv and frame turns run many times per object per frame: measure
// them and make sure they never allocate.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "core/fixed_math.h"
#include "core/vec3d.h"

namespace {

std::atomic<long> allocation_count{0};

}  // namespace

// Counts every allocation of the bench executable (one replacement per program: other benches
// that want the count should share this one). The nothrow forms are replaced too, so that every
// block the replaced delete frees came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocation_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new(std::size_t size)
{
    if (void* block = ::operator new(size, std::nothrow))
        return block;
    throw std::bad_alloc();
}

// GCC takes the malloc behind the replaced new for a mismatch once both are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
#pragma GCC diagnostic pop

namespace {

// Runs the timed loop body and fails the benchmark if it allocated.
template <typename Body>
void run_without_allocation(benchmark::State& state, Body body)
{
    long loop_allocations = 0;
    for (auto _ : state)
    {
        const long start = allocation_count.load(std::memory_order_relaxed);
        body();
        loop_allocations += allocation_count.load(std::memory_order_relaxed) - start;
    }
    if (loop_allocations != 0)
    {
        state.SkipWithError("allocated inside the loop");
    }
}

void BM_fixed_sin_cos(benchmark::State& state)
{
    sine_table_fill();
    uint32_t angle = 0;
    run_without_allocation(state, [&] {
        int32_t cosine = 0;
        int32_t sine = 0;
        fixed_sin_cos(cosine, sine, angle);
        benchmark::DoNotOptimize(cosine);
        benchmark::DoNotOptimize(sine);
        angle += 0x9E3779B9u;
    });
}
BENCHMARK(BM_fixed_sin_cos);

void BM_muldiv(benchmark::State& state)
{
    uint32_t a = 123456789u;
    run_without_allocation(state, [&] {
        int32_t result = muldiv(static_cast<int32_t>(a), 987654, 1 << 20);
        benchmark::DoNotOptimize(result);
        a = a * 1103515245u + 12345u;
    });
}
BENCHMARK(BM_muldiv);

void BM_frame_turns(benchmark::State& state)
{
    sine_table_fill();
    frame3d start{};
    frame3d_init(start);
    uint32_t angle = 0x01000000u;
    run_without_allocation(state, [&] {
        frame3d f = start;
        frame3d_rotate_x(f, angle);
        frame3d_rotate_y(f, angle * 3u);
        frame3d_rotate_z(f, angle * 5u);
        benchmark::DoNotOptimize(f);
        angle += 0x00123457u;
    });
}
BENCHMARK(BM_frame_turns);

void BM_frame_axis_angle(benchmark::State& state)
{
    sine_table_fill();
    frame3d f{};
    frame3d_init(f);
    uint32_t angle = 0x01000000u;
    run_without_allocation(state, [&] {
        frame3d_set_axis_angle(f, 0.48, 0.6, 0.64, angle);
        benchmark::DoNotOptimize(f);
        angle += 0x00123457u;
    });
}
BENCHMARK(BM_frame_axis_angle);

}  // namespace
