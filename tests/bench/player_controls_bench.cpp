// The player's controls with no input, as every frame of flight or walking runs them: the flight
// and on-foot key handlers and the manual control of a fighter in space, an ATV on the ground and
// the person on foot. Time per frame; none may allocate.
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/item_manager.h"
#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/recorded_calls.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/input/fake_input.h"
#include "shell/controller_input.h"
#include "shell/flight_keys.h"
#include "shell/fp_keys.h"
#include "shell/key_input.h"
#include "shell/manual_control.h"
#include "support/allocation_watch.h"
#include "support/flight_kit.h"
#include "support/temp_dir.h"

namespace {

constexpr int controls_bench_person_slot = 66;
constexpr int controls_bench_atv_slot = 33;

// The default settings, input devices with nothing pressed, and the craft of the kit.
struct ControlsBenchWorld {
    ControlsBenchWorld()
    {
        config_mgr.setupDefaults();
        config_mgr.initInput(nullptr, std::make_unique<platform::FakeInput>());
        control_init();
        keyboard_open();
        frame_ms = 16;
    }

    dynamic* craft(int which)
    {
        dynamic* object = nullptr;
        if (which == 0) {
            object = kit.make_slot(1, test_support::FLIGHT_FIGHTER, kit.space());
            object->vel = {100.0, 0.0, 0.0};
        } else if (which == 1) {
            object = kit.make_slot(controls_bench_atv_slot, test_support::FLIGHT_TANK, kit.surface());
            object->on_ground = 1;
        } else {
            object = kit.make_slot(controls_bench_person_slot, test_support::FLIGHT_PERSON, kit.surface());
            object->items = &items;
            object->on_ground = 1;
        }
        craft_control_of(object)->engine_on = 1;
        player_craft = object;
        return object;
    }

    ~ControlsBenchWorld() { player_craft->items = nullptr; }

    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
    test_support::FlightKit kit;
    dvItemMgr items;
};

template <typename Step>
void controls_bench_frames(benchmark::State& state, Step step, const char* what)
{
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        step();
        allocations += test_support::allocations_on_this_thread() - before;
    }
    if (counted && allocations != 0)
        state.SkipWithError(what);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_flight_keys(benchmark::State& state)
{
    ControlsBenchWorld world;
    world.craft(0);
    controls_bench_frames(state, [] { flight_keys(); }, "flight_keys allocated");
}
BENCHMARK(BM_flight_keys);

void BM_fp_keys(benchmark::State& state)
{
    ControlsBenchWorld world;
    world.craft(2);
    controls_bench_frames(state, [] { fp_keys(); }, "fp_keys allocated");
}
BENCHMARK(BM_fp_keys);

// Arg: 0 a fighter in space, 1 an ATV on the ground, 2 the person on foot.
void BM_manual_control(benchmark::State& state)
{
    ControlsBenchWorld world;
    dynamic* const craft = world.craft(static_cast<int>(state.range(0)));
    controls_bench_frames(state, [craft] { manual_control(craft, frame_ms); }, "manual_control allocated");
    clear_recorded_calls();
}
BENCHMARK(BM_manual_control)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
