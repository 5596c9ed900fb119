// The hostile and friendly tests, asked by targeting, AI, scoring and the HUD for every pair they
// look at: table look-ups plus a walk of the judging object's relation list. They run over every
// pair of a field of objects of all castes and two races at war, with relation lists of 0, 8 and
// 32 meetings (none about the judged object, so each test walks the whole list). Time per test;
// the tests must never allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/random.h"
#include "objects/dynamic.h"
#include "support/allocation_watch.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace {

constexpr int relations_bench_races[] = {1, 10};

class RelationField {
public:
    explicit RelationField(int meetings)
    {
        game_srand(5);
        alliance_init();
        for (const int race : relations_bench_races) {
            for (int caste = 0; caste < caste_code_count; ++caste)
                objects_.push_back(live(race, caste));
        }
        for (int i = 0; i < meetings; ++i)
            strangers_.push_back(live(1, 0));
        for (const std::unique_ptr<dynamic>& object : objects_) {
            for (const std::unique_ptr<dynamic>& stranger : strangers_)
                alliance_link(object.get(), stranger.get(), (object->side & 1) != 0);
        }
    }
    RelationField(const RelationField&) = delete;
    RelationField& operator=(const RelationField&) = delete;
    ~RelationField()
    {
        for (const std::unique_ptr<dynamic>& object : objects_)
            object->free_parts(false);
        for (const std::unique_ptr<dynamic>& stranger : strangers_)
            stranger->free_parts(false);
    }

    const std::vector<std::unique_ptr<dynamic>>& objects() const { return objects_; }
    int64_t pairs() const { return static_cast<int64_t>(objects_.size() * objects_.size()); }

private:
    static std::unique_ptr<dynamic> live(int race, int caste)
    {
        auto object = std::make_unique<dynamic>();
        object->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        object->slot = -1;
        object->race = static_cast<uint8_t>(race);
        object->side = static_cast<uint8_t>(caste);
        return object;
    }

    std::vector<std::unique_ptr<dynamic>> objects_;
    std::vector<std::unique_ptr<dynamic>> strangers_;
};

template <typename Test>
void run_relation_test(benchmark::State& state, Test test, const char* what)
{
    const RelationField field(static_cast<int>(state.range(0)));
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        int yes = 0;
        for (const std::unique_ptr<dynamic>& a : field.objects()) {
            for (const std::unique_ptr<dynamic>& b : field.objects())
                yes += test(a.get(), b.get()) ? 1 : 0;
        }
        allocations += test_support::allocations_so_far() - before;
        benchmark::DoNotOptimize(yes);
    }
    if (counted && allocations != 0)
        state.SkipWithError(what);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.SetItemsProcessed(state.iterations() * field.pairs());
    state.counters["per_test"] = benchmark::Counter(static_cast<double>(state.iterations() * field.pairs()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_is_hostile(benchmark::State& state)
{
    run_relation_test(
        state, [](const dynamic* a, const dynamic* b) { return is_hostile(a, b, false); }, "is_hostile allocated");
}
BENCHMARK(BM_is_hostile)->Arg(0)->Arg(8)->Arg(32);

void BM_is_friendly(benchmark::State& state)
{
    run_relation_test(state, is_friendly, "is_friendly allocated");
}
BENCHMARK(BM_is_friendly)->Arg(0)->Arg(8)->Arg(32);

}  // namespace
