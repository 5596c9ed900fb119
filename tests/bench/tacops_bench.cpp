// The tactical map on the OpenGL device at 1024 x 768 over a space region of 2,000 craft, with the
// grid grown out and labels, markers and waypoints on, against the same map frame over an empty
// region; the contact list keeps its 250 nearest. Reports both frame times, their ratio and the
// map frame's allocations once warm (counted in the sanitizer build), and checks after the timed
// frames that the crowd's contacts were listed and labelled. A second benchmark times one
// click's pick over a full queue of 2,000 contact labels under and around the pointer.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/gl_frame_bench.h"
#include "computers/tacops.h"
#include "computers/tacops_mouse.h"
#include "core/region_table.h"
#include "draw/g2d_text.h"
#include "hud/hud_canvas.h"
#include "hud/hud_input.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "support/gl_renderer.h"
#include "support/sensor_world.h"
#include "support/tacops_map_scope.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"

namespace {

namespace gpu = platform::gpu;

constexpr int tacops_bench_width = 1024;
constexpr int tacops_bench_height = 768;
constexpr int tacops_bench_craft = 2000;
constexpr int tacops_bench_labels = 2000;
constexpr int tacops_bench_row = 50;
constexpr double tacops_bench_spacing = 150.0;
constexpr int tacops_bench_frame_ms = 16;
// Every display option of a full reset.
constexpr int tacops_bench_flags = 0x3F;

class TacopsFrame {
public:
    TacopsFrame() : gl(tacops_bench_width, tacops_bench_height)
    {
        if (!gl.ok())
            return;
        // The renderer draws world lines through the state block of its first font.
        font_load(0);
        map_ = std::make_unique<test_support::TacopsMapScope>(*world.space, tacops_bench_width, tacops_bench_height);
        for (int k = 0; k < tacops_bench_craft; ++k)
            world.make(test_support::SENSOR_FIGHTER,
                       {(k % tacops_bench_row - tacops_bench_row / 2) * tacops_bench_spacing,
                        (k / tacops_bench_row - tacops_bench_row / 2) * tacops_bench_spacing, 0.0});
        crowd_ = world.space->objects;
        tacops_flags = tacops_bench_flags;
        tacops_mode_ms = 100000;
    }
    ~TacopsFrame()
    {
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
        if (crowd_ != nullptr)
            world.space->objects = crowd_;
    }
    TacopsFrame(const TacopsFrame&) = delete;
    TacopsFrame& operator=(const TacopsFrame&) = delete;

    bool ok() const { return gl.ok(); }

    void draw(bool withWork)
    {
        world.space->objects = withWork ? crowd_ : nullptr;
        contact_count = -1;
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        const long before = test_support::allocations_on_this_thread();
        tacops_zoom = test_support::TacopsMapScope::close_zoom;
        tacops_run(tacops_bench_frame_ms);
        hud_target().flush();
        if (withWork)
            workAllocations += test_support::allocations_on_this_thread() - before;
        gl.gfx->endScene();
        gl.gfx->device->present();
        world.space->objects = crowd_;
    }

    // The world's tables take the file layer down; the renderer starts it again.
    test_support::SensorWorld world;
    test_support::GlRenderer gl;
    long workAllocations = 0;

private:
    std::unique_ptr<test_support::TacopsMapScope> map_;
    dynamic* crowd_ = nullptr;
};

void tacops_frame_against_empty_map(benchmark::State& state)
{
    TacopsFrame frame;
    run_against_empty_frame(state, frame, "tacops");
    if (!frame.ok())
        return;
    // The last timed frame drew the crowd: its contacts filled the list and were labelled.
    state.counters["contacts_listed"] = contact_count;
    state.counters["contacts_labelled"] = tacops_label_count;
    if (contact_count != contact_capacity || tacops_label_count == 0)
        state.SkipWithError("the map frame did not draw the crowd's contacts");
}
BENCHMARK(tacops_frame_against_empty_map)->Unit(benchmark::kMillisecond);

// A full queue of contact labels in a square around the pointer: the pick marks those under it
// and joins their boxes.
void tacops_pick_over_full_queue(benchmark::State& state)
{
    region space{};
    const test_support::TacopsMapScope map(space, tacops_bench_width, tacops_bench_height);
    int x = 0;
    int y = 0;
    hud_mouse(x, y);
    tacops_label_count = 0;
    for (int i = 0; i < tacops_bench_labels; ++i)
        tacops_queue_label(x + i % 45 - 22, y + i / 45 - 22, i % contact_capacity, 0, tacops_label_contact, 0, 0, 0);
    int picked = 0;
    for (auto _ : state) {
        vec3d low;
        vec3d high;
        int count = 0;
        benchmark::DoNotOptimize(tacops_collect_picks(low, high, count));
        picked = count;
    }
    state.counters["labels"] = tacops_label_count;
    state.counters["picked_per_click"] = picked;
}
BENCHMARK(tacops_pick_over_full_queue)->Unit(benchmark::kMicrosecond);

}  // namespace
