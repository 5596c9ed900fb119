// Object set-up and release from types, the craft-slot reset and stored image, and the per-type
// predicates and lookups (which must never allocate).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "core/object_types.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/object_lifetime.h"
#include "objects/slot_image.h"
#include "objects/type_tables.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"

namespace {

using test_support::class_of;
using test_support::model_node;
using test_support::object_type;
using test_support::tags_of_kind;

// Times making and freeing objects, resetting and round-tripping the craft slots, and sweeping the
// type lookups and object predicates. Each benchmark builds its own world before its timed loop,
// so the set-up of types, classes and models is not measured. The enumerators tie that world
// together: they index the type list, are given to the classes, and choose what the benchmarks
// create. Where allocations are watched, the count is compared around each iteration and any
// growth fails the run.
enum : int { T_NONE, T_ROUND, T_MISSILE, T_FIGHTER, T_CARRIER, T_COUNT };

// The first list is taken by value, so appending changes only this function's copy and calls can
// be nested, as the carrier's model does.
std::vector<test_support::tag_source> concat(std::vector<test_support::tag_source> a,
                                           const std::vector<test_support::tag_source>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A fighter with two guns and a tube, a carrier with turrets, guns, tubes and bays, and rounds.
class BenchWorld {
public:
    BenchWorld()
    {
        // Sized by T_COUNT so that each enumerator is a valid index; the order of the enum fixes
        // the type numbers used throughout.
        std::vector<object_type_source> types(T_COUNT);
        types[T_NONE] = object_type("NONE.3D", 1);
        types[T_ROUND] = object_type("ROUND.3D", 0, OBJDEF_FLAG_MUNITION);
        types[T_MISSILE] = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        types[T_FIGHTER] = object_type("FIGHTER.3D", 22);
        types[T_CARRIER] = object_type("CARRIER.3D", 24);
        kit_.types(types);

        // Listed in enum order, which the subscripts below rely on: classes[3] is the fighter and
        // classes[4] the carrier. A class inserted in the middle would shift the weapons to the
        // wrong one.
        std::vector<test_support::class_source> classes = {
            class_of("OBJECT", 0, {}),
            class_of("ROUND", T_ROUND, {"OBJECT"}),
            class_of("MISSILE", T_MISSILE, {"OBJECT"}),
            class_of("FIGHTER", T_FIGHTER, {"OBJECT"}),
            class_of("CARRIER", T_CARRIER, {"OBJECT"}),
        };
        classes[3].guns = std::vector<std::string>(2, "ROUND");
        classes[3].missiles = {{{4, "MISSILE"}}};
        classes[4].turrets = std::vector<std::string>(6, "ROUND");
        classes[4].guns = std::vector<std::string>(2, "ROUND");
        classes[4].missiles = {{{8, "MISSILE"}}};
        classes[4].fighters = {{{12, "FIGHTER"}}};
        kit_.classes(classes);
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");

        // The gun and turret tags match the weapon lists above in number: two guns here, six
        // turrets and two guns on the carrier.
        kit_.group("FIGHTER.3D", 10.0f, model_node("body", concat(tags_of_kind(TAG_GUN, 2), tags_of_kind(TAG_MISSILE, 1))));
        kit_.group("CARRIER.3D", 900.0f,
                   model_node("hull", concat(concat(tags_of_kind(TAG_TURRET, 6), tags_of_kind(TAG_GUN, 2)),
                                             concat(tags_of_kind(TAG_MISSILE, 2), tags_of_kind(TAG_SHIP, 4)))));
        kit_.group("ROUND.3D", 1.0f, model_node("round"));
    }

    region* sol() const { return sol_; }
    test_support::ObjectKit& kit() { return kit_; }

private:
    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
};

// 100,000 objects per iteration, made and freed in batches of a busy region's size (a whole
// 100,000 alive at once would measure page faults of half a gigabyte rather than the set-up).
constexpr int objects_per_batch = 1000;
// 100 batches of 1,000 give the 100,000 objects of one iteration.
constexpr int batches = 100;

// Creates and frees objects of one kind; the time per item is per object.
void create_and_free(benchmark::State& state, int type, bool light)
{
    BenchWorld world;
    // Allocated once and refilled by every batch, so the list's own memory is not part of the
    // timing.
    std::vector<dynamic*> batch(objects_per_batch);
    for (auto _ : state) {
        for (int b = 0; b < batches; ++b) {
            // Iterating by reference stores each new pointer in the batch, where the second loop
            // finds it to free it.
            for (dynamic*& object : batch) {
                object = dynamic_allocate();
                // Rounds go through place, fighters and carriers through the full init, so their
                // times are for different set-up paths as well as different types.
                if (light)
                    object->place(world.sol(), type, nullptr);
                else
                    object->init(world.sol(), type, nullptr, false);
            }
            for (dynamic* object : batch) {
                // The parts go first, while the object that holds them still exists; after the
                // release the pointer must not be used.
                object->free_parts(false);
                dynamic_release(object);
            }
        }
    }
    // Counts objects, not batches: each iteration adds 1,000 x 100 items.
    state.SetItemsProcessed(state.iterations() * objects_per_batch * batches);
}

void BM_create_free_fighters(benchmark::State& state)
{
    create_and_free(state, T_FIGHTER, false);
}
BENCHMARK(BM_create_free_fighters)->Unit(benchmark::kMillisecond);

void BM_create_free_carriers(benchmark::State& state)
{
    create_and_free(state, T_CARRIER, false);
}
BENCHMARK(BM_create_free_carriers)->Unit(benchmark::kMillisecond);

void BM_create_free_rounds(benchmark::State& state)
{
    create_and_free(state, T_ROUND, true);
}
BENCHMARK(BM_create_free_rounds)->Unit(benchmark::kMillisecond);

void BM_reset_all_craft_slots(benchmark::State& state)
{
    BenchWorld world;
    // The slots are prepared once, before the loop, so later iterations reset slots that have
    // already been reset.
    world.kit().craft_slots();
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        // Casting to craft_control makes the lookup of reset start in that type, so a reset
        // declared in the slot's own type would be passed over.
        for (int i = 0; i < craft_slot_count; ++i)
            static_cast<craft_control&>(craft_slots[i]).reset();
        allocations += test_support::allocations_so_far() - before;
        // Makes the compiler treat the slots' memory as read here, so the resets' writes cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    if (counted && allocations != 0)
        state.SkipWithError("the reset allocated");
    state.SetItemsProcessed(state.iterations() * craft_slot_count);
}
BENCHMARK(BM_reset_all_craft_slots);

void BM_craft_slot_image_round_trip(benchmark::State& state)
{
    BenchWorld world;
    world.kit().craft_slots();
    // One fixed-size buffer serves every slot, so the round trip needs no heap memory for the
    // image itself.
    std::array<uint8_t, craft_slot_image_size> image{};
    for (auto _ : state) {
        for (int i = 0; i < craft_slot_count; ++i) {
            // Each image is decoded straight back into the slot it came from, before the next slot
            // overwrites the buffer.
            craft_slot_encode(craft_slots[i], image);
            craft_slot_decode(craft_slots[i], image);
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.SetItemsProcessed(state.iterations() * craft_slot_count);
}
BENCHMARK(BM_craft_slot_image_round_trip);

// Every per-type lookup over type codes -1..43 and the record's predicates over a live object.
void BM_predicates_and_lookups(benchmark::State& state)
{
    BenchWorld world;
    dynamic* const object = dynamic_allocate();
    object->init(world.sol(), T_CARRIER, nullptr, false);
    // One record is reused for the whole sweep and only its type changes, so the lookups differ by
    // type code alone.
    objdef def;
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        int sum = 0;
        // Both ends are included, which makes 45 codes per iteration, with -1 as the one negative
        // code.
        for (int16_t code = -1; code <= 43; ++code) {
            def.type = code;
            sum += xpl_file_for_type(def) != nullptr;
            sum += objdef_impact_class(def) + objdef_subsystem_mask(def) + objdef_home_type(def);
            sum += objdef_has_shield_flash(def) + objdef_is_munition(def) + objdef_is_mine(def);
            sum += objdef_is_rebuilt(def) + objdef_can_resupply(def);
        }
        // These ask about the one carrier made before the loop, so each runs once per iteration
        // against 45 times for the lookups above.
        sum += object->is_missile_like() + object->is_naval() + object->is_wrecked() + object->is_simple_mine();
        sum += object->is_live_installation() + object->is_supply_platform() + object->is_djp();
        sum += object->is_command_craft() + object->is_fighter_slot() + object->slot_has_cargo_bay();
        sum += object->get_script_id() + object->fp_is_prone();
        // Every result above feeds this sum, and keeping it alive keeps all the calls.
        benchmark::DoNotOptimize(sum);
        allocations += test_support::allocations_so_far() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError("a predicate or lookup allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    // Released by hand after the loop, in the same order as in the create-and-free runs and while
    // the world is still alive.
    object->free_parts(false);
    dynamic_release(object);
}
BENCHMARK(BM_predicates_and_lookups);

}  // namespace
