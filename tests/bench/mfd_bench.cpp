// The command craft's HUD frame on the OpenGL device at 1024 x 768 with its three displays on
// their busiest pages (the crew page with nine officer rows, the route page with eight waypoints,
// the target display), against the same HUD frame with the displays switched off. The displays'
// own code is run once more into a canvas that keeps nothing: it may not allocate once warm.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/hud_frames_compared.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/crew_record_kit.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int mfd_bench_width = 1024;
constexpr int mfd_bench_height = 768;
constexpr int mfd_bench_command_view = 0;
constexpr int mfd_bench_crew_page = 4;
constexpr int mfd_bench_route_page = 1;

class DisplaysFrame {
public:
    DisplaysFrame() : gl(mfd_bench_width, mfd_bench_height)
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        objects.regions({"SolZ"});
        dynamic& ship = craft_slots[0];
        ship.objdef = &object_types[0];
        ship.flags = DYN_FLAG_LIVE;
        ship.region = objects.region_named("SolZ");
        ship.nav_region = -1;  // no navigation target: the first page of the second display is the route page
        frame3d_init(ship.orient);
        player_craft = &ship;
        craft_control& control = *craft_control_of(&ship);
        control.is_command_craft = 1;
        control.reactor_on = 1;
        control.engine_on = 1;
        control.mfd1_page = mfd_bench_crew_page;
        control.mfd2_page = mfd_bench_route_page;
        kit.record->reactorOutput = 100;
        for (ship_system& system : kit.record->systems)
            system.health = 100;
        for (int slot = 0; slot < 9; ++slot)
            kit.place<TACTICAL_OFFICER_CLASS>(slot, static_cast<int16_t>(slot), ASSIGN_ON_STATION, -1);
        waypoint_set& set = waypoint_sets[0];
        for (int n = 0; n < waypoints_per_set; ++n) {
            set.kind[n] = WAYPOINT_FIXED;
            set.action[n] = WAYPOINT_PROCEED;
            set.pos[n] = {1000.0 * (n + 1), 0, 0};
            set.region[n] = ship.region;
        }
        set.active = -1;
        view_mode = mfd_bench_command_view;
        frame3d_identity(camera_frame);
    }
    ~DisplaysFrame()
    {
        waypoint_set_reset(0);
        craft_slots[0].region = nullptr;
        player_craft = nullptr;
        view_mode = -1;
    }

    void displays(bool on)
    {
        craft_control& control = *craft_control_of(player_craft);
        control.mfd_toggle_a = on ? 1 : 0;
        control.mfd_toggle_b = on ? 1 : 0;
        control.mfd2_on = on ? 1 : 0;
    }

    void draw(bool with_displays)
    {
        displays(with_displays);
        hud_device_frame(gl, [&] { cockpit_view_draw(nullptr, camera_frame); });
    }

    // Allocations of the three displays.
    long allocations()
    {
        return hud_allocations(gl, [&] {
            mfd2_draw(2, 197, 344, 477, camera_frame);
            mfd1_draw(442, 637, 344, 477);
        });
    }

    test_support::ScreenSizeScope screen{mfd_bench_width, mfd_bench_height};
    test_support::GlRenderer gl;
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    frame3d camera_frame{};
};

void displays_frame_against_hud_frame(benchmark::State& state)
{
    DisplaysFrame frame;
    hud_frames_compared(state, frame, "hud_frame_ms", "ratio_to_hud_frame", "the displays allocated",
                        "the displays allocate nothing");
}
BENCHMARK(displays_frame_against_hud_frame)->Unit(benchmark::kMillisecond);

}  // namespace
