// Hits on world objects: shield, hull, levels, the hostile report and the reactions, which must
// never allocate once the attacker's relation is known.
#include <benchmark/benchmark.h>

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "world/relations.h"

namespace {

using test_support::object_type;

constexpr int damage_bench_hits = 1000;

// A freighter taking hits from a hostile raider; each round of hits starts from a whole freighter.
class DamageBenchWorld {
public:
    DamageBenchWorld()
    {
        kit_.types({object_type("RAIDER.3D", 22), object_type("FREIGHTER.3D", 21)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        // The second argument is an index into the type table filled above: 0 is the raider, 1 the
        // freighter.
        set_up(raider_, 0);
        set_up(freighter_, 1);
        // Linked during construction, so setting up the relation falls outside the counted hits.
        alliance_link(&freighter_, &raider_, true);
    }
    DamageBenchWorld(const DamageBenchWorld&) = delete;
    DamageBenchWorld& operator=(const DamageBenchWorld&) = delete;
    ~DamageBenchWorld()
    {
        // The parts are released in the destructor's body, while the kit that supplied the region
        // and types still exists.
        freighter_.free_parts(false);
        raider_.free_parts(false);
    }

    void restore()
    {
        restore_one(freighter_);
        // Cleared each round so that a report made in one round does not carry over into the next.
        freighter_.attack_reported = 0;
    }

    dynamic& freighter() { return freighter_; }
    dynamic& raider() { return raider_; }

private:
    void set_up(dynamic& object, int16_t type)
    {
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.region = kit_.region_named("Sol");
        object.slot = -1;
        object.crew_index = -1;
        object.hull_max = 1000000;
        object.shield_max = 1000;
        // Has to come after the maxima are set, because it copies them into the current hull and
        // shield.
        restore_one(object);
    }

    static void restore_one(dynamic& object)
    {
        object.level_a = object.level_b = object.level_c = object.health = 100;
        object.hull = object.hull_max;
        object.shield = object.shield_max;
        object.integrity = object.integrity_low = 100;
    }

    // Declared first and therefore destroyed last: both objects below point at a region obtained
    // from the kit.
    test_support::ObjectKit kit_;
    dynamic raider_;
    dynamic freighter_;
};

void BM_take_damage(benchmark::State& state)
{
    DamageBenchWorld world;
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        // The repair stays outside the allocation count but inside the timed loop, so its small
        // cost is spread over the 1000 hits.
        world.restore();
        const long before = test_support::allocations_so_far();
        // At face value a round deals 3000 points, three times the full shield but far below the
        // hull of 1000000.
        for (int i = 0; i < damage_bench_hits; ++i)
            world.freighter().take_damage(3, &world.raider(), nullptr, false, false);
        allocations += test_support::allocations_so_far() - before;
        // Makes the compiler treat the object's memory as observed, so the writes of the hits
        // cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * damage_bench_hits);
    if (counted && allocations != 0)
        state.SkipWithError("a hit allocated");
}
BENCHMARK(BM_take_damage)->Unit(benchmark::kMicrosecond);

}  // namespace
