// A fighter's HUD frame in space on the OpenGL device at 1024 x 768 (the cockpit view, with the
// instruments, crosshair and clock line), against the same frame with nothing drawn on it. The
// HUD's own code, with the labels of the fighter and its target, is run once more into a canvas
// that keeps nothing, without the device: it may not allocate once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "hud/hud_canvas.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "support/allocation_watch.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

namespace gpu = platform::gpu;

constexpr int hud_bench_width = 1024;
constexpr int hud_bench_height = 768;
constexpr int hud_bench_fighter = 1;
constexpr int hud_bench_target = 2;
constexpr int hud_bench_view_fighter = 6;
constexpr int32_t hud_bench_type_flies = 0x20;

// Takes every call and keeps nothing, so that only the HUD's own work is counted.
class hud_bench_sink final : public hud_canvas {
public:
    void line(const hud_pen&, int, int, int, int) override {}
    void triangle(const hud_pen&, int, int, int, int, int, int) override {}
    void shadedTriangle(const hud_pen&, int, int, uint32_t, int, int, uint32_t, int, int, uint32_t) override {}
    void textPalette(const char*, int, int, int, int, uint32_t, bool) override {}
    void textFont(const char*, int, int, int, int, uint32_t, uint32_t, bool, bool) override {}
    void rect(int, int, int, int, int, bool) override {}
    void fillRect(int, int, int, int, uint32_t, bool) override {}
    void fillQuad(uint32_t, const PolyPoint&, const PolyPoint&, const PolyPoint&, const PolyPoint&) override {}
    void circle(int, int, int, int, int) override {}
    void fillCircle(int, int, int, int, int) override {}
    void marker(hud_marker_side, int, int, int, int, int, int, bool) override {}
    void bitmap(float, float, float, float, Bitmap*, float, float, float, float, int, uint32_t) override {}
    void bitmapCell(float, float, float, float, uint32_t, int, int, int, float, float, Bitmap*) override {}
    void textureMode(bool) override {}
    void flush() override {}
};

class HudFrame {
public:
    HudFrame() : gl(hud_bench_width, hud_bench_height)
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, hud_bench_type_flies)});
        objects.craft_slots();
        for (const int slot : {hud_bench_fighter, hud_bench_target}) {
            craft_slots[slot].objdef = &object_types[0];
            craft_slots[slot].flags = DYN_FLAG_LIVE;
            frame3d_init(craft_slots[slot].orient);
        }
        player_craft = &craft_slots[hud_bench_fighter];
        craft_control_of(player_craft)->target = &craft_slots[hud_bench_target];
        view_mode = hud_bench_view_fighter;
        frame3d_identity(camera_frame);
    }
    ~HudFrame()
    {
        player_craft = nullptr;
        view_mode = 0;
    }

    void draw(bool with_hud)
    {
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        if (with_hud)
            cockpit_view_draw(nullptr, camera_frame);
        hud_target().flush();
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    // Mean seconds of a frame over n frames.
    double timeFrames(int n, bool with_hud)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            draw(with_hud);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    }

    // Allocations of one HUD frame and the two labels, drawn into the sink with no device: the
    // batch the HUD opens on the device would count the driver's own allocations.
    long hudAllocations()
    {
        hud_bench_sink sink;
        hud_set_canvas(&sink);
        renderer = nullptr;
        const long before = test_support::allocations_on_this_thread();
        cockpit_view_draw(nullptr, camera_frame);
        player_craft->label_text(true);
        craft_control_of(player_craft)->target->label_text(true);
        const long made = test_support::allocations_on_this_thread() - before;
        renderer = gl.gfx.get();
        hud_set_canvas(nullptr);
        return made;
    }

    test_support::ScreenSizeScope screen{hud_bench_width, hud_bench_height};
    test_support::GlRenderer gl;
    test_support::ObjectKit objects;
    frame3d camera_frame{};
};

void hud_frame_against_empty_frame(benchmark::State& state)
{
    HudFrame frame;
    if (!frame.gl.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    const bool counted = test_support::watching_allocations();
    // Both kinds of frame warm before either is timed.
    frame.timeFrames(20, false);
    frame.timeFrames(20, true);
    frame.hudAllocations();
    const double empty = frame.timeFrames(50, false);
    long allocations = 0;
    for (auto _ : state) {
        frame.draw(true);
        allocations += frame.hudAllocations();
    }
    if (counted && allocations != 0)
        state.SkipWithError("the HUD allocated");
    state.counters["empty_frame_ms"] = empty * 1000.0;
    state.counters["ratio_to_empty"] = frame.timeFrames(50, true) / empty;
    state.SetLabel(counted ? "the HUD allocates nothing" : "allocations not counted in this build");
}
BENCHMARK(hud_frame_against_empty_frame)->Unit(benchmark::kMillisecond);

}  // namespace
