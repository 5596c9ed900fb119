// The regions' object chains at scale: insert, remove and purge in one region, walks, and clearing
// every reference to a leaving object over five loaded regions. The chains are singly linked and
// searched from the head, so each operation costs time in proportion to the objects it passes:
// every benchmark runs at two sizes and reports the time per operation and per object passed
// (the latter stays flat when the cost is linear). None of the timed work may allocate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/object_removal.h"
#include "world/region_load.h"

namespace {

using test_support::object_type;

enum : int16_t { CHAIN_NONE, CHAIN_FIGHTER, CHAIN_CARRIER, CHAIN_ROCK };

// Loaded regions "R0".."R<n-1>", each filled with live fighters; everything is freed with the world.
class ChainWorld {
public:
    explicit ChainWorld(int region_total)
    {
        std::vector<object_type_source> types{object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22),
                                              object_type("CARRIER.3D", 24), object_type("ROCK.3D", 6)};
        types[CHAIN_CARRIER].def.dormant_ms = 5;  // sleeps for five minutes instead of going
        kit_.types(types);
        std::vector<std::string> names;
        for (int i = 0; i < region_total; ++i)
            names.push_back("R" + std::to_string(i));
        kit_.regions(names);
        for (const std::string& name : names)
            regions_.push_back(region_load(kit_.region_named(name), false, false));
    }
    ChainWorld(const ChainWorld&) = delete;
    ChainWorld& operator=(const ChainWorld&) = delete;
    ~ChainWorld()
    {
        free_regions();
        while (flush_groups()) {
        }
    }

    region* at(int i) const { return regions_[static_cast<size_t>(i)]; }

    static dynamic* live(int16_t type, int32_t life_ms = 0)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->flags = DYN_FLAG_PLACED | DYN_FLAG_LIGHT | DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->life_ms = life_ms;
        return object;
    }

    // Appends count fighters to the region, building the chain from its tail.
    static std::vector<dynamic*> fill(region* where, int count)
    {
        std::vector<dynamic*> made;
        made.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            dynamic* const object = live(CHAIN_FIGHTER);
            where->insert_object(object, made.empty() ? nullptr : made.back());
            made.push_back(object);
        }
        return made;
    }

private:
    test_support::ObjectKit kit_;
    std::vector<region*> regions_;
};

// Counts the allocations of the timed parts; the label says whether they could be counted.
class AllocationTally {
public:
    void begin() { before_ = test_support::allocations_so_far(); }
    void end() { total_ += test_support::allocations_so_far() - before_; }

    void report(benchmark::State& state, const char* what) const
    {
        const bool counted = test_support::watching_allocations();
        if (counted && total_ != 0)
            state.SkipWithError((std::string(what) + " allocated").c_str());
        state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    }

private:
    long before_ = 0;
    long total_ = 0;
};

// Time per operation, and per object the operation passes.
void report_rates(benchmark::State& state, double operations, double objects_passed_per_operation)
{
    state.counters["per_op"] = benchmark::Counter(operations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_object_passed"] = benchmark::Counter(
        operations * objects_passed_per_operation, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

// An object appended to a region of n: the whole chain is walked to its tail.
void BM_region_insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ChainWorld world(1);
    region* const where = world.at(0);
    const std::vector<dynamic*> chain = ChainWorld::fill(where, n);
    dynamic* const tail = chain.back();
    dynamic* const extra = ChainWorld::live(CHAIN_FIGHTER);
    AllocationTally tally;
    for (auto _ : state) {
        tally.begin();
        where->insert_object(extra, nullptr);
        tally.end();
        benchmark::DoNotOptimize(tail->next);
        // Cut it off again without a search: the tail is known.
        tail->next = nullptr;
        --where->object_count;
        --where->scene->instance_count;
    }
    where->insert_object(extra, tail);  // freed with the region
    tally.report(state, "insert");
    report_rates(state, static_cast<double>(state.iterations()), n);
}
BENCHMARK(BM_region_insert)->Arg(1000)->Arg(2000);

// The last object of a region of n removed in full: the search for it, then the reference
// clearing over the region; it is linked back at the tail.
void BM_region_remove(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ChainWorld world(1);
    region* const where = world.at(0);
    const std::vector<dynamic*> chain = ChainWorld::fill(where, n);
    dynamic* const last = chain.back();
    dynamic* const before_last = chain[chain.size() - 2];
    AllocationTally tally;
    for (auto _ : state) {
        tally.begin();
        where->remove_object(last, true);
        tally.end();
        benchmark::DoNotOptimize(before_last->next);
        before_last->next = last;
        ++where->object_count;
        ++where->scene->instance_count;
    }
    tally.report(state, "remove");
    // Searched up to it, then every object of the region asked for references.
    report_rates(state, static_cast<double>(state.iterations()), 2.0 * n);
}
BENCHMARK(BM_region_remove)->Arg(1000)->Arg(2000);

using purge_clock = std::chrono::steady_clock;

// A purge of a region of n where every tenth object is dead and none respawns: each dead one is
// searched from the head, cleared from every holder and freed. The dead are put back untimed.
void BM_region_purge(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int dead = n / 10;
    ChainWorld world(1);
    region* const where = world.at(0);
    const std::vector<dynamic*> survivors = ChainWorld::fill(where, n - dead);
    AllocationTally tally;
    for (auto _ : state) {
        for (int i = 0; i < dead; ++i)
            where->insert_object(ChainWorld::live(CHAIN_FIGHTER, -1), survivors[static_cast<size_t>(i) * 9]);
        tally.begin();
        const purge_clock::time_point start = purge_clock::now();
        where->purge_dead(false);
        const purge_clock::time_point stop = purge_clock::now();
        tally.end();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        if (where->object_count != n - dead) {
            state.SkipWithError("the purge kept a dead object");
            break;
        }
    }
    tally.report(state, "purge");
    // Per dead object: about half the chain to find it, the whole chain to clear it.
    report_rates(state, static_cast<double>(state.iterations()) * dead, 1.5 * n);
    state.counters["per_purge"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_region_purge)->Arg(1000)->Arg(2000)->UseManualTime();

// A purge of a region of n where every tenth object is a dead carrier: each one goes to sleep in
// place until it respawns, so a pass is one walk and the same dead sleep again next pass.
void BM_region_purge_respawning(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ChainWorld world(1);
    region* const where = world.at(0);
    const std::vector<dynamic*> chain = ChainWorld::fill(where, n);
    for (size_t i = 0; i < chain.size(); i += 10) {
        chain[i]->objdef_index = CHAIN_CARRIER;
        chain[i]->life_ms = -1;
    }
    AllocationTally tally;
    for (auto _ : state) {
        tally.begin();
        where->purge_dead(true);
        tally.end();
    }
    if (where->object_count != n)
        state.SkipWithError("a respawning object was freed");
    tally.report(state, "respawning purge");
    report_rates(state, static_cast<double>(state.iterations()), n);
}
BENCHMARK(BM_region_purge_respawning)->Arg(1000)->Arg(2000);

// A walk of a region's three chains: a few statics after n objects.
void BM_region_walk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int rocks = 20;
    ChainWorld world(1);
    region* const where = world.at(0);
    ChainWorld::fill(where, n);
    for (int i = 0; i < rocks; ++i)
        where->insert_static(ChainWorld::live(CHAIN_ROCK));
    AllocationTally tally;
    for (auto _ : state) {
        tally.begin();
        int seen = 0;
        for (dynamic* object = where->first_object(); object != nullptr; object = where->next_object())
            ++seen;
        tally.end();
        benchmark::DoNotOptimize(seen);
    }
    tally.report(state, "walk");
    report_rates(state, static_cast<double>(state.iterations()), n + rocks);
}
BENCHMARK(BM_region_walk)->Arg(1000)->Arg(2000);

// remove_object_references for an object of the first of five loaded regions of n each: every
// object of every region is asked; every fiftieth has it as leader and tower, and
// those links are put back each time (a few stores against the whole walk).
void BM_remove_object_references(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    constexpr int region_total = 5;
    ChainWorld world(region_total);
    std::vector<dynamic*> holders;
    for (int r = 0; r < region_total; ++r) {
        const std::vector<dynamic*> chain = ChainWorld::fill(world.at(r), n);
        for (size_t i = 0; i < chain.size(); i += 50)
            holders.push_back(chain[i]);
    }
    dynamic* const leaving = world.at(0)->objects;
    AllocationTally tally;
    for (auto _ : state) {
        for (dynamic* holder : holders) {
            holder->leader = leaving;
            holder->towed_by = leaving;
        }
        tally.begin();
        remove_object_references(leaving, true);
        tally.end();
        if (holders.back()->leader != nullptr) {
            state.SkipWithError("a reference was kept");
            break;
        }
    }
    tally.report(state, "remove_object_references");
    report_rates(state, static_cast<double>(state.iterations()), static_cast<double>(region_total) * n);
}
BENCHMARK(BM_remove_object_references)->Arg(250)->Arg(500);

}  // namespace
