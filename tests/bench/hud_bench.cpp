// A fighter's HUD frame in space on the OpenGL device at 1024 x 768 (the cockpit view, with the
// instruments, crosshair and clock line), against the same frame with nothing drawn on it. The
// HUD's own code, with the labels of the fighter and its target, is run once more into a canvas
// that keeps nothing, without the device: it may not allocate once warm.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/hud_frames_compared.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

constexpr int hud_bench_width = 1024;
constexpr int hud_bench_height = 768;
constexpr int hud_bench_fighter = 1;
constexpr int hud_bench_target = 2;
constexpr int hud_bench_view_fighter = 6;
constexpr int32_t hud_bench_type_flies = 0x20;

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
        hud_device_frame(gl, [&] {
            if (with_hud)
                cockpit_view_draw(nullptr, camera_frame);
        });
    }

    // Allocations of one HUD frame and the two labels.
    long allocations()
    {
        return hud_allocations(gl, [&] {
            cockpit_view_draw(nullptr, camera_frame);
            player_craft->label_text(true);
            craft_control_of(player_craft)->target->label_text(true);
        });
    }

    test_support::ScreenSizeScope screen{hud_bench_width, hud_bench_height};
    test_support::GlRenderer gl;
    test_support::ObjectKit objects;
    frame3d camera_frame{};
};

void hud_frame_against_empty_frame(benchmark::State& state)
{
    HudFrame frame;
    hud_frames_compared(state, frame, "empty_frame_ms", "ratio_to_empty", "the HUD allocated", "the HUD allocates nothing");
}
BENCHMARK(hud_frame_against_empty_frame)->Unit(benchmark::kMillisecond);

}  // namespace
