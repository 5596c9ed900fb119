// Placing a planet's surface objects after the view moves one cell: the window lists 256 scene
// objects on a 16 x 16 grid of cells, and a move drops one column and lists a new one, whose 16
// objects are made. Timed against placing the same list again without a move ("move_per_still":
// what making the new column costs over the walk of the kept entries).
// Measured (sanitized Debug build, machine at load 31): a move 3.3 ms, the same list again 161 us,
// ratio 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "objects/dynamic.h"
#include "core/region_table.h"
#include "support/object_kit.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_placement.h"
#include "world/surface_objects.h"

namespace {

using test_support::class_of;
using test_support::object_type;

constexpr int16_t surface_bench_hangar = 1;
constexpr int surface_bench_side = 16;
constexpr double surface_bench_cell = 800.0;
constexpr double surface_bench_half = 4 * 102400.0;

class SurfaceObjectsBenchWorld {
public:
    SurfaceObjectsBenchWorld()
    {
        sine_table_fill();
        kit_.classes({class_of("OBJECT", 0, {}), class_of("HANGAR", surface_bench_hangar, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("HANGAR.3D", OBJTYPE_BASE)});
        kit_.group("HANGAR.3D", 10.0f, test_support::model_node("HANGAR.3D"));
        kit_.regions({"Terra"});
        where_ = kit_.region_named("Terra");
        planet_.map_blocks = 4;
        std::strcpy(planet_.name, "Terra");
        pte_planet = &planet_;
        std::strcpy(site_.race, "TER");
        std::strcpy(site_.caste, "MIL");
        std::strcpy(hangar_.name, "HANGAR");
    }
    SurfaceObjectsBenchWorld(const SurfaceObjectsBenchWorld&) = delete;
    SurfaceObjectsBenchWorld& operator=(const SurfaceObjectsBenchWorld&) = delete;
    ~SurfaceObjectsBenchWorld()
    {
        test_support::free_region_objects(where_);
        while (where_->tios != nullptr)
            where_->remove_tio(where_->tios);
        pte_planet = nullptr;
        zone_placement_count = 0;
        pte_objects_dirty = 1;
    }

    // The window's list with its first column at `column`, as its update leaves it, placed.
    void place_from(int column)
    {
        zone_placement_count = 0;
        for (int c = column; c < column + surface_bench_side; ++c)
            for (int r = 0; r < surface_bench_side; ++r)
                zone_placements[zone_placement_count++] = record(c, r);
        pte_objects_dirty = 1;
        pte_place_surface_objects(where_, 0.0, 0.0);
    }

private:
    ZonePlacement record(int column, int row)
    {
        ZonePlacement r{};
        r.def = &hangar_;
        r.u = surface_bench_half + column * surface_bench_cell;
        r.v = surface_bench_half + row * surface_bench_cell;
        r.height = 5.0;
        r.id = column * surface_bench_side + row;
        r.site = &site_;
        return r;
    }

    test_support::ObjectKit kit_;
    region* where_ = nullptr;
    pte_planet_record planet_{};
    pte_site site_{};
    pte_object_def hangar_{};
};

double surface_bench_seconds(const std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void surface_objects_after_a_one_cell_move(benchmark::State& state)
{
    SurfaceObjectsBenchWorld world;
    int column = 0;
    world.place_from(column);
    double moved = 0.0;
    double still = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        world.place_from(++column);
        moved += surface_bench_seconds(start);
        start = std::chrono::steady_clock::now();
        world.place_from(column);
        still += surface_bench_seconds(start);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["move_us"] = moved / runs * 1e6;
    state.counters["still_us"] = still / runs * 1e6;
    state.counters["move_per_still"] = moved / still;
}
// Each move makes 16 objects that stay in the region: a fixed count keeps the region's size alike
// from run to run.
BENCHMARK(surface_objects_after_a_one_cell_move)->Iterations(100);

}  // namespace
