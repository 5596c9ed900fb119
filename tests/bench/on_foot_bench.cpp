// The player walking on foot with W held, and 300 AI persons on a planet surface walking, turning
// and deciding to fire every 33 ms frame: each has a standing leader ahead, a goal that moves round
// a circle, and a friend across its line, so it casts its aim ray every frame and holds fire. The
// frame runs inside an object pass of the region, as the game's does: the pass's grid is open and
// each person is filed again after its step.
// Reports simulated seconds per second of the thread's processor time, the median of blocks of
// frames (the wall clock would charge the work with other processes' time on a loaded machine);
// the floor is 50 times real time, and the steady frames must not allocate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/fp_services.h"
#include "bench/paired_timing.h"
#include "core/fixed_math.h"
#include "objects/motion_scratch.h"
#include "support/allocation_watch.h"
#include "support/on_foot_world.h"
#include "world/region_index.h"

namespace {

constexpr int on_foot_bench_persons = 300;
constexpr int on_foot_bench_frame_ms = 33;
constexpr float on_foot_bench_dt = on_foot_bench_frame_ms * 0.001f;
constexpr int on_foot_bench_warm_frames = 30;
constexpr int on_foot_bench_blocks = 10;
constexpr int on_foot_bench_frames_per_block = 30;
constexpr double on_foot_bench_floor = 50.0;

class OnFootField : public on_foot_test::OnFootWorld {
public:
    OnFootField()
    {
        // The game fills the sine table at start-up; empty, it turns every person's frame to
        // nothing at its first turn of more than a table step.
        sine_table_fill();
        hold(on_foot_test::of_key_w);
        for (int i = 0; i < on_foot_bench_persons; ++i) {
            const vec3d at{(i % 20) * 40.0, (i / 20) * 40.0, 0.0};
            dynamic* const soldier = make_person(at);
            soldier->leader = make_person({at.x + 6.0, at.y + 1.0, 0.0});
            soldiers.push_back(soldier);
        }
    }

    void frame(int n)
    {
        pass_region_index.open(*terra);
        fp_move(player, on_foot_bench_frame_ms);
        pass_region_index.moved(*player);
        const double angle = n * 0.05;
        for (dynamic* soldier : soldiers) {
            soldier->fp_timer_a = std::max(soldier->fp_timer_a - on_foot_bench_frame_ms, 0);
            soldier->gun_charge = 0;
            motion_vec_a = soldier->pos;
            motion_vec_b = vec3d{soldier->pos.x + 25.0 * std::cos(angle), soldier->pos.y + 25.0 * std::sin(angle), 0.0};
            soldier->fp_turn_toward_goal(on_foot_bench_dt);
            soldier->fp_walk_toward(soldier->leader, on_foot_bench_dt);
            soldier->fp_fire();
            pass_region_index.moved(*soldier);
        }
        pass_region_index.close();
    }

    std::vector<dynamic*> soldiers;
};

void BM_on_foot_player_and_300_persons(benchmark::State& state)
{
    OnFootField field;
    int n = 0;
    for (; n < on_foot_bench_warm_frames; ++n)
        field.frame(n);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    std::vector<double> blocks;
    blocks.reserve(on_foot_bench_blocks);
    for (auto _ : state) {
        for (int b = 0; b < on_foot_bench_blocks; ++b) {
            const long before = test_support::allocations_on_this_thread();
            const double start = thread_seconds();
            for (int i = 0; i < on_foot_bench_frames_per_block; ++i)
                field.frame(n++);
            blocks.push_back(thread_seconds() - start);
            allocations += test_support::allocations_on_this_thread() - before;
        }
    }
    const double spent = median_of(blocks);
    const double simulated = on_foot_bench_frames_per_block * on_foot_bench_frame_ms / 1000.0;
    const double speed = spent > 0.0 ? simulated / spent : 0.0;
    state.counters["sim_s_per_thread_s"] = speed;
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    if (counted && allocations != 0)
        state.SkipWithError("the on-foot frames allocated");
    else if (speed < on_foot_bench_floor)
        state.SkipWithError(("below 50 times real time: " + std::to_string(speed)).c_str());
}
BENCHMARK(BM_on_foot_player_and_300_persons)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
