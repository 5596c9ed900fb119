// The kit of 500 persons on foot: each frame every manager steps and picks its body animation
// for a new gait, firing and reloading as it goes; and the save record of one manager.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ai/item_manager.h"
#include "ai/item_record.h"
#include "core/item_defs.h"
#include "core/table_codec.h"
#include "frame_steps.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "support/object_kit.h"
#include "tests/ai/item_table_kit.h"

namespace {

constexpr int kit_bench_persons = 500;
constexpr float kit_bench_dt = 0.033f;
constexpr double kit_bench_floor = 50.0;
// 100 frames simulate 3.3 s, so at the floor of 50 they must finish within 0.066 s, or 0.66 ms a
// frame for the whole crowd.
constexpr benchmark::IterationCount kit_bench_judged_frames = 100;
const char* const kit_bench_tracks[] = {"StandReadyRF", "WalkRF", "Run", "CrouchWalkRF", "StandIdle"};

// The manager is handed the addresses of its neighbours here, so a person must stay where it was
// set up. Being the last member, items is also destroyed before the body and the inventory.
struct kit_bench_person {
    dvModel body;
    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
};

// Fills the shared item table before any manager is set up and frees it at the end, so two of
// these worlds must not be alive at once.
class KitWorld {
public:
    KitWorld()
    {
        item_kit::fill_table();
        for (int i = 0; i < kit_bench_persons; ++i) {
            // Held by pointer, so that growth of persons_ does not move a person whose addresses
            // its manager was given.
            auto person = std::make_unique<kit_bench_person>();
            test_support::give_mesh(person->body, "body");
            dvMesh& mesh = *person->body.mesh;
            // Room for five tracks and 50 frames, ten to each track; a further name in
            // kit_bench_tracks needs a larger frame count.
            mesh.allocateAnimation(static_cast<int>(std::size(kit_bench_tracks)), 50);
            for (const char* name : kit_bench_tracks) {
                // animationCount is both the next free slot and the number filled, so it rises
                // only after the slot is written. Run, at index 2, gets frames 20 to 30.
                AnimTrack& track = mesh.animation.tracks[static_cast<size_t>(mesh.animationCount)];
                track.firstFrame = static_cast<int16_t>(mesh.animationCount * 10);
                track.endFrame = static_cast<int16_t>(mesh.animationCount * 10 + 10);
                track.rate = 10;
                track.loopMode = 1;
                track.name = name;
                ++mesh.animationCount;
            }
            // Marks the whole range as loaded, since no animation file is read here.
            mesh.animation.framesLoaded = 50;
            person->inventory[item_kit::rifle_item] = 1;
            // A large stock that still fits int16_t, to feed the reloads of a long run.
            person->inventory[item_kit::rifle_ammo] = 30000;
            person->items.setup(person->inventory, false, 0, nullptr);
            person->items.setBodyModel(&person->body);
            person->items.selectWeapon(item_kit::kit_rifle);
            persons_.push_back(std::move(person));
        }
    }
    ~KitWorld() { item_mgr_table_free(); }

    void frame()
    {
        ++frame_;
        for (const auto& person : persons_) {
            dvItemMgr& items = person->items;
            items.update(kit_bench_dt);
            // Walks on every third frame and stops on the two between, so the gait changes on two
            // frames of three: frame 3 walks, 4 stops, 5 stays stopped, 6 walks.
            items.setGait(frame_ % 3 == 0 ? GAIT_WALK : GAIT_STOP);
            items.fire(-1, nullptr, nullptr);
            // Reloads only once the weapon is empty, so frames of firing and of reloading both
            // occur in a long enough run.
            if (items.loadedShots(item_kit::kit_rifle, 0) == 0)
                items.reload(item_kit::kit_rifle, 0, false);
        }
    }

private:
    std::vector<std::unique_ptr<kit_bench_person>> persons_;
    int frame_ = 0;
};

void BM_item_managers_of_500_persons(benchmark::State& state)
{
    KitWorld world;
    // Taken after the world is built, so the set-up does not count against the floor.
    const auto start = std::chrono::steady_clock::now();
    run_frames_without_allocation(state, world, "a frame allocated");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double simulated = static_cast<double>(state.iterations()) * kit_bench_dt;
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // Judged on the measured run only, not on the short runs that size it.
    if (state.iterations() >= kit_bench_judged_frames && simulated / wall < kit_bench_floor)
        state.SkipWithError("below 50 times real time");
}
BENCHMARK(BM_item_managers_of_500_persons)->Unit(benchmark::kMicrosecond);

void BM_item_record_round_trip(benchmark::State& state)
{
    item_kit::fill_table();
    int16_t inventory[item_def_count] = {};
    dvItemMgr saved;
    dvItemMgr loaded;
    saved.setup(inventory, false, 0, nullptr);
    loaded.setup(inventory, false, 0, nullptr);
    // Each kind gets a different amount, from 1 upwards, so the record does not hold one repeated
    // value.
    for (int kind = 0; kind < dvItemMgr::kind_count; ++kind)
        saved.addShots(kind, 0, kind + 1);
    std::vector<uint8_t> image;
    // Reserved once; clear() keeps the capacity, so the timed loop does not grow the buffer while
    // a record fits in 1024 bytes.
    image.reserve(1024);
    for (auto _ : state) {
        image.clear();
        item_record_save(image, saved);
        // A new cursor for each pass, so that loading starts at the head of the record just
        // written.
        table_cursor in(image);
        benchmark::DoNotOptimize(item_record_load(in, loaded));
    }
    item_mgr_table_free();
}
BENCHMARK(BM_item_record_round_trip);

}  // namespace
