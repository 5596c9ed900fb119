// The transitions' share of a frame: the transit step and the region's hazard checks for the
// command craft in a region of 64 bodies, gates and jump points it is near none of, against an
// empty frame pass timed in the same run; the checks may not allocate. And launching the 16
// fighters and 16 shuttles of the command craft and taking them all aboard again, per cycle.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "shell/flight_frames.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "support/allocation_watch.h"
#include "support/asset_classes.h"
#include "tests/world/launch_fixture.h"
#include "world/craft_transit.h"
#include "world/transit_state.h"
#include "world/world_tick.h"

namespace {

constexpr int transit_bench_items = 64;
constexpr int transit_bench_support_slots = 2 * craft_records_per_kind;
constexpr int transit_bench_first_shuttle_slot = 17;
constexpr int transit_bench_frame_passes = 200;

const char* const transit_bench_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 16 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 16 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n";

// Mean seconds of a frame pass with the player in a fighter beside the command craft, nothing else
// in the world and no renderer.
double empty_frame_pass_seconds()
{
    const auto kept_present = host_services.present_frame;
    host_services.present_frame = [] {};
    shell_test::begin_fighter_flight();
    run_frame_pass();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < transit_bench_frame_passes; ++i)
        run_frame_pass();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / transit_bench_frame_passes;
    shell_test::end_flight_frames();
    craft_slots_destroy();
    host_services.present_frame = kept_present;
    return seconds;
}

// The launch tests' world, with a full complement of support craft: the command craft in "Sol" as
// the player's craft.
class TransitWorld : public test_support::LaunchTest {
public:
    TransitWorld()
    {
        SetUp();
        test_support::command_first_asset_class(record_, transit_bench_assets);
        record_.recomputeBays();
        // Each fighter stands in its own bay, as in a new game.
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record_.fighters[n].init(n);
            record_.shuttles[n].init(n);
            record_.bayOrder[n] = static_cast<uint8_t>(n);
        }
    }
    TransitWorld(const TransitWorld&) = delete;
    TransitWorld& operator=(const TransitWorld&) = delete;
    ~TransitWorld() override
    {
        sol_->items = kept_items_;
        sol_->item_count = kept_item_count_;
        TearDown();
    }

    void TestBody() override {}

    // Sol's items become bodies of every kind with hazards but the black hole, all far from the
    // command craft.
    void fill_sol()
    {
        static constexpr int16_t kinds[] = {REGION_ITEM_PLANET, REGION_ITEM_MOON, REGION_ITEM_BODY3,
            REGION_ITEM_JUMPGATE, REGION_ITEM_FLUXFIELD, REGION_ITEM_WORMHOLE};
        kept_items_ = sol_->items;
        kept_item_count_ = sol_->item_count;
        for (int i = 0; i < transit_bench_items; ++i) {
            dynamic& body = bodies_[static_cast<size_t>(i)];
            body.radius = 1000.0f;
            body.pos = {1.0e7 + 1.0e6 * i, 1.0e6 * (i % 8), 0.0};
            region_item& item = items_[static_cast<size_t>(i)];
            item.type = kinds[i % std::size(kinds)];
            item.object = &body;
            item.name = "Far";
        }
        sol_->items = items_.data();
        sol_->item_count = transit_bench_items;
    }

    static void frame()
    {
        transit_update();
        check_region_hazards();
    }

    // Every support craft out of its bay, then every one taken aboard again.
    void launch_and_recover()
    {
        for (int slot = 1; slot <= transit_bench_support_slots; ++slot) {
            if (slot < transit_bench_first_shuttle_slot)
                record_.fighters[slot - 1].state = CRAFT_DEPLOYED;
            else
                record_.shuttles[slot - transit_bench_first_shuttle_slot].state = CRAFT_DEPLOYED;
            if (!transit_launch(craft_slots[slot], &craft_slots[0], nullptr))
                ++refused_;
        }
        for (int slot = 1; slot <= transit_bench_support_slots; ++slot) {
            if (!craft_slots[0].recover_craft(&craft_slots[slot]))
                ++refused_;
        }
        comm_messages_flush();
    }

    int refused() const { return refused_; }

private:
    std::array<dynamic, transit_bench_items> bodies_{};
    std::array<region_item, transit_bench_items> items_{};
    region_item* kept_items_ = nullptr;
    int kept_item_count_ = 0;
    int refused_ = 0;
};

void BM_transit_checks_64_items(benchmark::State& state)
{
    const double frame_pass = empty_frame_pass_seconds();
    TransitWorld world;
    world.fill_sol();
    TransitWorld::frame();
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        TransitWorld::frame();
        allocations += test_support::allocations_so_far() - before;
    }
    const double checks = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    if (counted && allocations != 0)
        state.SkipWithError("the per-frame transit checks allocated");
    state.counters["empty_frame_pass_us"] = frame_pass * 1.0e6;
    state.counters["ratio_to_frame_pass"] = checks / frame_pass;
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
}
BENCHMARK(BM_transit_checks_64_items)->Unit(benchmark::kMicrosecond);

void BM_launch_and_recover_32_craft(benchmark::State& state)
{
    TransitWorld world;
    for (auto _ : state)
        world.launch_and_recover();
    if (world.refused() != 0)
        state.SkipWithError("a launch or recovery was refused");
}
BENCHMARK(BM_launch_and_recover_32_craft)->Unit(benchmark::kMicrosecond);

}  // namespace
