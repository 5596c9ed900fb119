// Loading a planet against a plain read of its two map files ("load_per_plain_read": how many
// plain reads one load costs), the engine-space height query, which may not allocate; a one-cell
// window move against a full rebuild ("move_per_rebuild"), the game's height query per call, and
// the per-frame camera update without a move, which may not allocate either; the tree pass (sort
// and write of 2536 trees) against a plain copy of the same vertices ("pass_per_copy"), and the
// grass, tree and flock updates of a frame, which may not allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/file_layer.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "render/gfx.h"
#include "support/allocation_watch.h"
#include "support/temp_dir.h"
#include "support/terrain_data_builder.h"
#include "support/texture_gfx.h"
#include "terrain/flocks.h"
#include "terrain/grass.h"
#include "terrain/ground_probe.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_vegetation_lists.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/trees.h"
#include "world/surface_objects.h"

namespace {

// The test data set's engine started over a fresh folder.
class TerrainBenchData {
public:
    // The folder is filled before the file layer starts, and the renderer pointer is set before
    // pte2Init. The destructor undoes these steps in reverse, so a new step here needs its
    // counterpart at the mirrored place there.
    TerrainBenchData() : cwd_(dir_.path())
    {
        test_support::TerrainDataBuilder().write(dir_.path());
        fsmgr_init();
        renderer = &gfx_;
        pte2Init();
    }
    ~TerrainBenchData()
    {
        pte2Shutdown();
        renderer = nullptr;
        fsmgr_shutdown();
    }

private:
    // Members are built in this order and destroyed in reverse: cwd_ takes its path from dir_, so
    // dir_ has to stay declared above it, and the folder object then outlives the working
    // directory scope.
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    test_support::TextureGfx gfx_;
};

// The two map files read into a buffer of their own, as the load copies them.
double terrain_bench_plain_read_seconds(int reads)
{
    // Static, so a buffer the size of the whole map table stays off the stack. Both files are read
    // to its start at their full length, so neither may be longer than pte_map.
    static uint8_t buffer[sizeof terrain.pte_map];
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < reads; ++k) {
        for (const char* name : {"terra.pte", "terra.ghm"}) {
            VfsFile file(name);
            benchmark::DoNotOptimize(file.read(buffer, static_cast<std::size_t>(file.length()), 0));
        }
    }
    // The mean for one pass over both files together, opening them included, which is the unit
    // that load_per_plain_read divides by.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reads;
}

void BM_terrain_load_planet(benchmark::State& state)
{
    const TerrainBenchData data;
    // Measured before the clock for the loads starts, so the 20 plain reads do not count towards
    // the load time.
    const double plain = terrain_bench_plain_read_seconds(20);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        pte2LoadPlanet(terrain, "Terra", 1);
    // Checked once after the loop, so it shows the state the last load left. SkipWithError does
    // not return, and the lines below still run.
    if (pte_planet == nullptr)
        state.SkipWithError("no planet loaded");
    const double load = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(state.iterations());
    state.counters["load_per_plain_read"] = load / plain;
}
BENCHMARK(BM_terrain_load_planet)->Unit(benchmark::kMillisecond);

// Needs no planet files: the cell heights are filled in by hand, and the view cell is put at the
// middle of the 256 x 256 grid.
void BM_terrain_height_at(benchmark::State& state)
{
    constexpr int calls = 1000000;
    // Heights run from 0 to 199 and differ between neighbours: cell (1, 2) gets 7 + 26 = 33, and
    // cell (255, 255) gets 5100 % 200 = 100.
    for (int i = 0; i < 256; ++i) {
        for (int j = 0; j < 256; ++j)
            terrain_cells[i][j].height = static_cast<float>((i * 7 + j * 13) % 200);
    }
    view_cell_u = 128;
    view_cell_v = 128;
    // False in a build that does not count allocations. The check below is then passed over, and
    // the label says so, instead of a zero count being taken as a pass.
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        // The queries sweep 204800 units each way, which is 256 cells of 800. For k = 10000 the
        // point is (10000, 165200), as 370000 wraps once. The largest product, 999999 * 37, still
        // fits an int.
        float sum = 0.0f;
        for (int k = 0; k < calls; ++k)
            sum += pte2HeightAt(static_cast<float>(k % 204800), static_cast<float>((k * 37) % 204800));
        benchmark::DoNotOptimize(sum);
        allocations += test_support::allocations_on_this_thread() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError("the height query allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The clock spans all iterations, so the time is divided by iterations times calls: 0.02 s
    // over 2 iterations gives 10 ns.
    state.counters["ns_per_call"] = seconds * 1e9 / (static_cast<double>(state.iterations()) * calls);
}
BENCHMARK(BM_terrain_height_at)->Unit(benchmark::kMillisecond);

// Seconds per call of the step, over `calls` calls.
double terrain_bench_seconds(int calls, const std::function<void(int)>& step)
{
    const auto start = std::chrono::steady_clock::now();
    // Each step goes through a std::function, so its indirect call is part of the result. That
    // matters for very short steps such as a single height query.
    for (int k = 0; k < calls; ++k)
        step(k);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_terrain_window_move(benchmark::State& state)
{
    const TerrainBenchData data;
    pte2LoadPlanet(terrain, "Terra", 1);
    // Both values are overwritten in each iteration, so the counters report the last one. The 20
    // moves alternate +800 and -800, and the even count brings the view back to where it began.
    double move = 0.0;
    double rebuild = 0.0;
    for (auto _ : state) {
        // Back and forth across one cell border, so every call refills one column.
        move = terrain_bench_seconds(20, [](int k) { pte2SetViewPosition(view_u + (k % 2 == 0 ? 800.0 : -800.0), 10.0, view_v); });
        rebuild = terrain_bench_seconds(5, [](int) {
            // Set again before each update, so that all five calls ask for a full rebuild and not
            // just the first.
            terrain.rebuild = 1;
            pte2UpdateTerrain(terrain, true);
        });
    }
    state.counters["move_per_rebuild"] = move / rebuild;
    state.counters["rebuild_ms"] = rebuild * 1e3;
}
BENCHMARK(BM_terrain_window_move)->Unit(benchmark::kMillisecond);

void BM_terrain_game_height_query(benchmark::State& state)
{
    const TerrainBenchData data;
    pte2LoadPlanet(terrain, "Terra", 1);
    constexpr int calls = 1000000;
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // Read before the std::function below is built, so a capture too large for its inline
        // storage would count as an allocation of the query. One reference is small enough.
        const long before = test_support::allocations_on_this_thread();
        float sum = 0.0f;
        seconds += terrain_bench_seconds(calls, [&sum](int k) {
            sum += pte_height_at({static_cast<double>(k % 100000) - 50000.0, static_cast<double>((k * 37) % 100000) - 50000.0, 0.0});
        });
        benchmark::DoNotOptimize(sum);
        allocations += test_support::allocations_on_this_thread() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError("the height query allocated");
    // The helper already returned seconds per call, so the sum is divided by iterations alone,
    // unlike in BM_terrain_height_at.
    state.counters["ns_per_call"] = seconds * 1e9 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_terrain_game_height_query)->Unit(benchmark::kMillisecond);

void BM_terrain_camera_update_in_place(benchmark::State& state)
{
    const TerrainBenchData data;
    pte_init();
    region_item item;
    item.day_length = 1440;
    region terra;
    terra.name = "Terra";
    terra.entry_item = &item;
    frame3d viewer;
    frame3d_identity(viewer);
    // Runs before counting starts, so what the first update allocates is left out. The loop then
    // repeats it with the same viewer, which is the case without a move.
    pte_update_camera(&terra, viewer, 0, pte_place_surface_objects);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        benchmark::DoNotOptimize(pte_update_camera(&terra, viewer, 0, pte_place_surface_objects));
        allocations += test_support::allocations_on_this_thread() - before;
    }
    // No early return here: pte_shutdown below has to run on failure too, and before data is
    // destroyed.
    if (counted && allocations != 0)
        state.SkipWithError("the camera update allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    pte_shutdown();
}
BENCHMARK(BM_terrain_camera_update_in_place);

}  // namespace

// Four tree kinds in a set growing on grounds 0 to 15, and a herd of 40 in the flock set.
struct VegetationBenchSets {
    VegetationBenchSets()
    {
        for (const char* name : {"PINE1", "PINE2", "PINE3", "PINE4"})
            pte2AddTreeListEntry(name, "", 0, 8.0f);
        pte2InitTrees();
        for (int k = 0; k < 16; ++k)
            trees.textures[k] = static_cast<uint8_t>(k);
        trees.texture_count = 16;
        // Taken after the four entries were added, so the set sees the finished list.
        trees.trees[0] = tree_list;
        trees.tree_count = 1;
        herd.member_count = 40;
        herd.half_range = 300;
        herd.highest_speed = 200.0f;
        flocks.flocks[0] = &herd;
        flocks.flock_count = 1;
        // The engine's globals now point into this object, so it must not be copied or moved away
        // while updates run.
        current_tree_sets = &trees;
        current_flock_set = &flocks;
    }
    // Clears the globals before the sets they point to are gone. The benchmarks declare the sets
    // after the engine data, so this happens before pte2Shutdown.
    ~VegetationBenchSets()
    {
        current_tree_sets = nullptr;
        current_flock_set = nullptr;
    }
    pte_tree_set trees{};
    pte_flock_list_entry herd{};
    pte_flock_set flocks{};
};

void BM_terrain_tree_pass(benchmark::State& state)
{
    const TerrainBenchData data;
    pte2LoadPlanet(terrain, "Terra", 1);
    const VegetationBenchSets sets;
    // Static arrays keep the vertices off the stack and let the lambdas below use them without a
    // capture.
    static billboard_vertex written[tree_vertex_room];
    static billboard_vertex copied[tree_vertex_room];
    double pass = 0.0;
    double copy = 0.0;
    for (auto _ : state) {
        pass = terrain_bench_seconds(50, [](int) {
            // Set before each call, so the 50 passes do not depend on the view having moved.
            vegetation_reset = 1;
            pte2UpdateTrees(written);
        });
        copy = terrain_bench_seconds(50, [](int) {
            // Copies the whole array whatever number of vertices the pass wrote, so the base of
            // the ratio stays fixed. Without the two calls below, the compiler could drop copies
            // that nobody reads.
            std::memcpy(copied, written, sizeof written);
            benchmark::DoNotOptimize(copied);
            benchmark::ClobberMemory();
        });
    }
    state.counters["pass_per_copy"] = pass / copy;
    state.counters["pass_us"] = pass * 1e6;
}
BENCHMARK(BM_terrain_tree_pass)->Unit(benchmark::kMillisecond);

void BM_terrain_vegetation_frame(benchmark::State& state)
{
    const TerrainBenchData data;
    pte2LoadPlanet(terrain, "Terra", 1);
    const VegetationBenchSets sets;
    static billboard_vertex written[tree_vertex_room];
    view_height = view_ground + 10.0f;
    const bool counted = test_support::watching_allocations();
    // There is no warm-up frame: allocations of the very first update count as well.
    long allocations = 0;
    // Gives offsets 0, 30, up to 780 at frame 26, then 810 % 800 = 10 at frame 27. The view wraps
    // inside its cell, and the terrain window is not asked to move.
    int frame = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        // A walk: each frame 30 units on, so the trees update and grass wraps.
        view_in_cell_u = static_cast<float>((frame++ * 30) % 800);
        pte2UpdateGrass();
        pte2UpdateTrees(written);
        pte2UpdateFlocks(false);
        allocations += test_support::allocations_on_this_thread() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError("a vegetation update allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}
BENCHMARK(BM_terrain_vegetation_frame);
