// The planet-surface frame's drawing on the OpenGL device: the sky dome with its stars and the far
// terrain, against the same frame with nothing drawn (clear and present only), and the
// allocations of the surface steps once warm (there should be none).
// Measured (sanitized Debug build, Mesa, 1024 x 768, machine at load 35): empty frame 39 ms, surface
// frame 44 ms, ratio 1.13; about 33 allocations per surface frame once warm, not yet told apart
// between the driver and our draw path.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/texture_entry.h"
#include "support/allocation_watch.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"
#include "terrain/far_terrain.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace {

namespace gpu = platform::gpu;

class SurfaceFrame {
public:
    SurfaceFrame()
    {
        for (const char* name : {"sky.fx", "pte4_gpmesh.vsh"})
            data.write(std::string("shaders/") + name, test_support::demo_effect_file(name));
        data.write("yale65.txt", "60000 0 -1.0\n120000 300000 2.0\n");
        here = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        gl = std::make_unique<test_support::GlRenderer>(1024, 768);
        if (!gl->ok())
            return;
        std::strcpy(type.name, "EARTH");
        type.has_fog_table = 1;
        pte_current_type = &type;
        terrain.day_length = 1440;
        local_time = 0;  // midnight: the stars are drawn too
        view_height = 2.0f;
        pte_full_load = 1;
        TerrainShaderSet::instance()->pte4CreateShaders();
        sky_dome_init(32, 187500.0f);
        planet_map_texture = gl->gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        land_mask_texture = gl->gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        gl->gfx->setPerspective(60.0f, 10.0f, 200000.0f);
        gl->gfx->identityWorld();
        gl->gfx->identityView();
    }

    ~SurfaceFrame()
    {
        pte2FarGridRelease();
        sky_dome_release();
        pte_full_load = 0;
        pte_current_type = nullptr;
    }

    bool ok() const { return gl->ok() && sky_dome.built != 0; }

    void draw(bool withSurface)
    {
        gl->gfx->beginScene();
        gl->gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        if (withSurface) {
            const long before = test_support::allocations_on_this_thread();
            sky_dome_draw();
            pte2GroundDraw();
            surfaceAllocations += test_support::allocations_on_this_thread() - before;
        }
        gl->gfx->endScene();
        gl->gfx->device->present();
    }

    double timeFrames(int n, bool withSurface)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            draw(withSurface);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> here;
    std::unique_ptr<test_support::GlRenderer> gl;
    pte_planet_type type{};
    long surfaceAllocations = 0;
};

void surface_sky_and_far_terrain_against_empty_frame(benchmark::State& state)
{
    SurfaceFrame frame;
    if (!frame.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    const double empty = frame.timeFrames(20, false);
    frame.timeFrames(5, true);
    const bool counted = test_support::watching_allocations();
    frame.surfaceAllocations = 0;
    long frames = 0;
    for (auto _ : state) {
        frame.draw(true);
        ++frames;
    }
    const double full = frame.timeFrames(20, true);
    state.counters["empty_frame_ms"] = empty * 1000.0;
    state.counters["surface_frame_ms"] = full * 1000.0;
    state.counters["ratio"] = empty > 0.0 ? full / empty : 0.0;
    state.counters["surface_allocations_per_frame"] =
        counted && frames > 0 ? static_cast<double>(frame.surfaceAllocations) / static_cast<double>(frames) : -1.0;
}

BENCHMARK(surface_sky_and_far_terrain_against_empty_frame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
