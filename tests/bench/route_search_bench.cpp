// Route search over a table of 200 space regions of three gates each, from the first region to
// the one farthest from it: uncached (iterative deepening re-searches every shallower depth, and
// the route is made and freed) and answered from the cache while someone holds the pair. The
// cached request must not allocate.
#include <benchmark/benchmark.h>

#include <queue>
#include <string>
#include <vector>

#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "support/allocation_watch.h"
#include "world/route_search.h"
#include "world/routes.h"

namespace {

constexpr int route_bench_regions = 200;
constexpr int route_bench_gates = 3;

// Where gate g of region i leads: a neighbour and two far jumps, so the table is connected and
// its widest distance is a handful of hops.
int route_bench_link(int i, int g)
{
    switch (g) {
    case 0:
        return (i + 1) % route_bench_regions;
    case 1:
        return (2 * i + 7) % route_bench_regions;
    default:
        return (3 * i + 11) % route_bench_regions;
    }
}

// The region table of the benchmark: "R0".."R199" and a "nulspace" without gates, which every
// table has; freed at the end.
class RouteBenchTable {
public:
    RouteBenchTable()
    {
        std::vector<region_source> table(route_bench_regions + 1);
        table.back().name = "nulspace";
        table.back().first_item = route_bench_regions * route_bench_gates;
        for (int i = 0; i < route_bench_regions; ++i) {
            region_source& r = table[static_cast<size_t>(i)];
            r.name = "R" + std::to_string(i);
            r.first_item = static_cast<int16_t>(i * route_bench_gates);
            for (int g = 0; g < route_bench_gates; ++g) {
                region_item_source gate;
                gate.number = static_cast<int16_t>(i * route_bench_gates + g);
                gate.type = REGION_ITEM_JUMPGATE;
                gate.name = "gate";
                gate.links = {static_cast<int16_t>(route_bench_link(i, g))};
                r.items.push_back(gate);
            }
        }
        std::vector<uint8_t> image;
        loaded_ = connect_encode_image(table, image) && connect_load_image(image) == connect_status::loaded;
    }
    RouteBenchTable(const RouteBenchTable&) = delete;
    RouteBenchTable& operator=(const RouteBenchTable&) = delete;
    ~RouteBenchTable()
    {
        route_free_all();
        regions_free();
        string_pool_free(string_pool);
        string_pool = nullptr;
    }

    bool loaded() const { return loaded_; }

    // The region farthest from region 0 by gates, and its distance.
    static int farthest(int& hops)
    {
        std::vector<int> distance(route_bench_regions, -1);
        std::queue<int> open;
        distance[0] = 0;
        open.push(0);
        int last = 0;
        while (!open.empty()) {
            last = open.front();
            open.pop();
            for (int g = 0; g < route_bench_gates; ++g) {
                const int next = route_bench_link(last, g);
                if (distance[static_cast<size_t>(next)] < 0) {
                    distance[static_cast<size_t>(next)] = distance[static_cast<size_t>(last)] + 1;
                    open.push(next);
                }
            }
        }
        hops = distance[static_cast<size_t>(last)];
        return last;
    }

private:
    bool loaded_ = false;
};

void route_bench_report(benchmark::State& state, int hops, long allocations)
{
    state.counters["hops"] = hops;
    state.counters["per_search"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (test_support::watching_allocations())
        state.counters["allocations_per_search"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_route_search_uncached(benchmark::State& state)
{
    const RouteBenchTable table;
    if (!table.loaded()) {
        state.SkipWithError("the region table did not load");
        return;
    }
    int hops = 0;
    region* const to = &regions[RouteBenchTable::farthest(hops)];
    const long before = test_support::allocations_so_far();
    for (auto _ : state) {
        route* const found = route_find_plain(&regions[0], to);
        if (found == nullptr || route_hops != hops) {
            state.SkipWithError("no route of the fewest hops");
            break;
        }
        route_release(found);
    }
    route_bench_report(state, hops, test_support::allocations_so_far() - before);
}
BENCHMARK(BM_route_search_uncached);

void BM_route_search_cached(benchmark::State& state)
{
    const RouteBenchTable table;
    if (!table.loaded()) {
        state.SkipWithError("the region table did not load");
        return;
    }
    int hops = 0;
    region* const to = &regions[RouteBenchTable::farthest(hops)];
    route* const held = route_find_plain(&regions[0], to);
    const long before = test_support::allocations_so_far();
    for (auto _ : state) {
        route* const found = route_find_plain(&regions[0], to);
        if (found != held || route_hops != 0) {
            state.SkipWithError("the held route was not reused");
            break;
        }
        route_release(found);
    }
    const long allocations = test_support::allocations_so_far() - before;
    if (allocations != 0)
        state.SkipWithError("a cached request allocated");
    route_release(held);
    route_bench_report(state, hops, allocations);
}
BENCHMARK(BM_route_search_cached);

}  // namespace
