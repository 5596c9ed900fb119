// The flight frame on the OpenGL device, drawn by draw_all from the player's cockpit: the sky box,
// the stars and the region scene with 100 demo ships, against the same frame with nothing drawn
// (clear and present only). The region scene flushes the render queue itself; what its flushes
// allocate inside the GL driver is counted with the rest.
// Measured (sanitized Debug build, Mesa, 1024 x 768, load average 15): empty frame 32 ms, flight
// frame 48 ms, ratio 1.52, all 100 ships drawn ("ships_drawn"). About 1054 allocations per frame
// once warm, as many as the scene's steps drawn alone made: traced, every one is made inside the
// software GL driver (buffer uploads and draws), none in the game's own draw path (tests/scene's
// warm-frame test counts that).
// The same frame through the HDR chain against it drawn straight to the back buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gl_frame_bench.h"
#include "core/fixed_math.h"
#include "draw/g2d_text.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "scene/frame_drawing.h"
#include "support/allocation_watch.h"
#include "support/flight_scene.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

namespace gpu = platform::gpu;

constexpr int scene_bench_ships = 100;

class SceneFrame {
public:
    SceneFrame()
        : here(test_support::demo_data_dir()), flight(std::make_unique<test_support::FlightScene>("the", "Sol")),
          gl(1024, 768)
    {
        if (!gl.ok())
            return;
        // A benchmark before this one may have preloaded its own folder's models.
        preload_done = false;
        gl.gfx->startLoaderThreads("Models", false);
        gl.gfx->startLoaderThreads("Models", true);
        screen_width = 1024;
        screen_height = 768;
        sine_table_fill();
        sqrt_table_init(sqrt_table);
        for (int i = 0; i < scene_bench_ships; ++i)
            addShip(i);
    }
    ~SceneFrame()
    {
        g2d_release();
        ShaderMgr::instance()->renderQueue.clear();
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
        preload_done = false;
        flight.reset();
        host_services = savedHost;
    }

    bool ok() const { return gl.ok() && !ships.empty() && ships.front()->get_model_instance() != nullptr; }

    // Ships whose model reached its draw in the last frame: a drawn node keeps the world matrix
    // of its draw, and every ship stands well away from the camera.
    int shipsDrawn() const
    {
        int drawn = 0;
        for (const dynamic* const ship : ships) {
            const dvModel* const model = ship->model_instance;
            drawn += model != nullptr && (model->drawMatrix.m[3][0] != 0.0f || model->drawMatrix.m[3][1] != 0.0f ||
                                             model->drawMatrix.m[3][2] != 0.0f)
                         ? 1
                         : 0;
        }
        return drawn;
    }

    // Ships on a grid ahead of the craft.
    void addShip(int i)
    {
        ships.push_back(&flight->place("DEMOSHIP.3D", {600.0 + static_cast<double>(i % 7) * 10.0,
            static_cast<double>(i % 10 - 5) * 30.0, static_cast<double>(i / 10 % 10 - 5) * 30.0}));
    }

    void draw(bool withScene)
    {
        // The frame drives the HDR chain itself while it is on.
        hdr_disabled = throughHdr ? 0 : 1;
        gl.gfx->beginScene();
        if (withScene) {
            const long before = test_support::allocations_on_this_thread();
            draw_all();
            workAllocations += test_support::allocations_on_this_thread() - before;
        } else {
            gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        }
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    HostServices savedHost = install_model_reader();
    test_support::ScopedWorkingDir here;
    // Before the renderer: the region's load takes the file layer for a while.
    std::unique_ptr<test_support::FlightScene> flight;
    test_support::GlRenderer gl;
    std::vector<dynamic*> ships;
    long workAllocations = 0;
    bool throughHdr = false;
};

void scene_100_ships_sky_and_stars_against_empty_frame(benchmark::State& state)
{
    SceneFrame frame;
    run_against_empty_frame(state, frame, "scene");
    state.counters["ships_drawn"] = frame.shipsDrawn();
}

BENCHMARK(scene_100_ships_sky_and_stars_against_empty_frame)->Unit(benchmark::kMillisecond)->Iterations(30);

ShaderProgram* scene_bench_screen_program = nullptr;

void scene_frame_with_hdr_against_without(benchmark::State& state)
{
    SceneFrame frame;
    if (!frame.ok()) {
        state.SkipWithError("no GL device or no demo data");
        return;
    }
    ShaderProgram screen("screen.fx");
    constexpr gpu::VertexElement position[] = {
        {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
        gpu::decl_end(),
    };
    screen.createVertexDeclaration(position);
    scene_bench_screen_program = &screen;
    const ShaderMgrHooks savedHooks = shader_mgr_hooks;
    shader_mgr_hooks.effects_screen_program = [] { return scene_bench_screen_program; };
    hdr_disabled = 0;
    ShaderMgr::instance()->createHdrResources();
    frame.throughHdr = true;
    frame.draw(true);
    frame.gl.gfx->startLoaderThreads("Models", true);
    mean_frame_seconds(frame, 5, true);
    for (auto _ : state)
        frame.draw(true);
    std::vector<TimedPair> pairs(20);
    for (TimedPair& pair : pairs) {
        frame.throughHdr = false;
        pair.floor = frame_seconds(frame, true);
        frame.throughHdr = true;
        pair.work = frame_seconds(frame, true);
    }
    shader_mgr_hooks = savedHooks;
    const PairedMedians medians = paired_medians(pairs);
    state.counters["hdr_frame_ms"] = medians.work * 1000.0;
    state.counters["plain_frame_ms"] = medians.floor * 1000.0;
    state.counters["ratio"] = medians.ratio;
}

BENCHMARK(scene_frame_with_hdr_against_without)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
