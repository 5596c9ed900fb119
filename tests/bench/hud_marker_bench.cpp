// The player's HUD on foot on a planet surface on the OpenGL device at 1024 x 768 with 250 persons
// in view, each marked with its name and range and dotted on the heading-up map, against the same
// frame with nobody about. The markers, the map and both radar pages (the surface one and the
// space one) are run once more into a canvas that keeps nothing: they may not allocate once warm.
#include <benchmark/benchmark.h>

#include "bench/hud_frames_compared.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "hud/hud_panels.h"
#include "hud/mfd_pages.h"
#include "hud/object_markers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/gl_renderer.h"
#include "support/screen_size.h"
#include "support/sensor_world.h"
#include "world/contact_list.h"

namespace {

constexpr int marker_bench_width = 1024;
constexpr int marker_bench_height = 768;
constexpr int marker_bench_persons = contact_capacity;
constexpr int marker_bench_view_person = 24;

class MarkedFrame {
public:
    MarkedFrame() : gl(marker_bench_width, marker_bench_height)
    {
        sine_table_fill();
        dynamic& walker = world.walk();
        craft_control& control = *craft_control_of(&walker);
        control.is_person = 1;
        control.menu_flag_b = 0;  // persons
        control.radar_range_mode = 2;
        // A crowd ahead, within the map's reach and the markers' windows.
        for (int k = 0; k < marker_bench_persons; ++k)
            world.make(test_support::SENSOR_PERSON, {-200.0 + k % 25 * 16.0, k / 25 * 16.0 - 80.0, 40.0 + k % 7},
                       test_support::sensor_enemy_race, world.terra);
        crowd = world.terra->objects;
        view_mode = marker_bench_view_person;
        frame3d_identity(camera_frame);
    }
    ~MarkedFrame()
    {
        world.terra->objects = crowd;
        view_mode = 0;
    }

    void draw(bool with_crowd)
    {
        world.terra->objects = with_crowd ? crowd : nullptr;
        contact_count = -1;
        hud_device_frame(gl, [&] { cockpit_view_draw(nullptr, camera_frame); });
        world.terra->objects = crowd;
    }

    // Allocations of the markers, the map and the radar pages over the crowd.
    long allocations()
    {
        return hud_allocations(gl, [&] {
            person_markers_draw(camera_frame);
            hud_map_draw(900, 100, 70, 70, 0, 0x80FFC000);
            radar_page_draw(2, 197, 344, 477, camera_frame);
            player_craft->region = world.space;
            radar_page_draw(2, 197, 344, 477, camera_frame);
            player_craft->region = world.terra;
        });
    }

    test_support::ScreenSizeScope screen{marker_bench_width, marker_bench_height};
    // The world's tables take the file layer down; the renderer starts it again.
    test_support::SensorWorld world;
    test_support::GlRenderer gl;
    dynamic* crowd = nullptr;
    frame3d camera_frame{};
};

void marked_frame_against_hud_frame(benchmark::State& state)
{
    MarkedFrame frame;
    hud_frames_compared(state, frame, "hud_frame_ms", "ratio_to_hud_frame", "the markers or radar allocated",
                        "markers, map and radar allocate nothing");
}
BENCHMARK(marked_frame_against_hud_frame)->Unit(benchmark::kMillisecond);

}  // namespace
