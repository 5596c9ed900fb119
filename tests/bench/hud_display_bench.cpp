// The command craft's HUD frame on the OpenGL device at 1024 x 768 with its three displays on
// their busiest pages, against the same HUD frame with the displays switched off: the second
// display on the route page with eight waypoints, the target display with the selected target,
// and the first display either on the crew page with nine officer rows or on the scanning page,
// whose object view draws the selected demo ship through the renderer's second view. The
// displays' own code is run once more into a canvas that keeps nothing: it may not allocate once
// warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/gl_frame_bench.h"
#include "bench/hud_frames_compared.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "hud/hud_panels.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/crew_record_kit.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "support/temp_dir.h"
#include "world/object_groups.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int mfd_bench_width = 1024;
constexpr int mfd_bench_height = 768;
constexpr int mfd_bench_command_view = 0;
constexpr int mfd_bench_crew_page = 4;
constexpr int mfd_bench_scanning_page = 1;
constexpr int mfd_bench_route_page = 1;
// About the demo ship's size: the object view's depth planes lie around it.
constexpr float mfd_bench_ship_radius = 10.0f;

class DisplaysFrame {
public:
    explicit DisplaysFrame(int first_page)
        : here(test_support::demo_data_dir()), gl(mfd_bench_width, mfd_bench_height)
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
        control.mfd1_page = static_cast<uint8_t>(first_page);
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
        if (first_page == mfd_bench_scanning_page)
            selectShipAhead(control);
    }
    ~DisplaysFrame()
    {
        target.reset();
        while (flush_groups()) {
        }
        ShaderMgr::instance()->renderQueue.clear();
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
        // The benchmarks after this one preload their own models.
        preload_done = false;
        host_services = saved_host;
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

    // The demo ship 2 km ahead, identified and selected: the scanning page shows its picture.
    void selectShipAhead(craft_control& control)
    {
        preload_done = false;
        // The crew kit's tables take the file layer down; the models are read through it.
        if (!gl.ok() || !fsmgr_init())
            return;
        gl.gfx->startLoaderThreads("Models", false);
        gl.gfx->startLoaderThreads("Models", true);
        target = std::make_unique<dynamic>();
        dynamic& ship = *target;
        ship.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        ship.status = STATUS_ACTIVE;
        ship.objdef = &object_types[0];
        ship.objdef_index = 0;
        ship.region = craft_slots[0].region;
        ship.model_group = find_group("DEMOSHIP.3D");
        ship.radius = mfd_bench_ship_radius;
        ship.ident = ident_complete;
        frame3d_identity(ship.orient);
        ship.pos = {2000.0, 0.0, 0.0};
        ship.orient.origin = ship.pos;
        control.target = &ship;
    }

    // Allocations of the three displays.
    long allocations()
    {
        return hud_allocations(gl, [&] {
            mfd2_draw(2, 197, 344, 477, camera_frame);
            mfd1_draw(442, 637, 344, 477);
        });
    }

    test_support::ScopedWorkingDir here;
    HostServices saved_host = install_model_reader();
    test_support::ScreenSizeScope screen{mfd_bench_width, mfd_bench_height};
    test_support::GlRenderer gl;
    test_support::ObjectKit objects;
    test_support::CrewRecordKit kit;
    frame3d camera_frame{};
    std::unique_ptr<dynamic> target;
};

void displays_frame_against_hud_frame(benchmark::State& state)
{
    DisplaysFrame frame(mfd_bench_crew_page);
    hud_frames_compared(state, frame, "hud_frame_ms", "ratio_to_hud_frame", "the displays allocated",
                        "the displays allocate nothing");
}
BENCHMARK(displays_frame_against_hud_frame)->Unit(benchmark::kMillisecond);

void displays_with_object_view_against_hud_frame(benchmark::State& state)
{
    DisplaysFrame frame(mfd_bench_scanning_page);
    if (frame.target == nullptr || frame.target->model_group == nullptr) {
        state.SkipWithError("no demo ship");
        return;
    }
    hud_frames_compared(state, frame, "hud_frame_ms", "ratio_to_hud_frame", "the displays allocated",
                        "the displays allocate nothing");
    // A drawn model keeps the matrix of its last draw, away from the origin.
    const dvModel* const model = frame.target->get_model_instance();
    const bool drawn = model != nullptr && (model->drawMatrix.m[3][0] != 0.0f || model->drawMatrix.m[3][1] != 0.0f ||
                                            model->drawMatrix.m[3][2] != 0.0f);
    state.counters["ship_drawn"] = drawn ? 1 : 0;
}
BENCHMARK(displays_with_object_view_against_hud_frame)->Unit(benchmark::kMillisecond);

}  // namespace
