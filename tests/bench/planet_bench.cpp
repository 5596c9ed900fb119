// Planets on the OpenGL device with the demo shaders and textures: a ringed, textured globe seen
// from space, and a surface frame of the sky dome, the far terrain, the water and both kinds of
// cloud, each against the same frame with nothing drawn (clear and present only). Reports both
// frames, their ratio and the heap allocations of the planet drawing once warm; those are counted
// on this thread, so the GL driver's uploads count too.
// Measured twice (sanitized Debug build, Mesa, 512 x 384, machine at load 30-33): globe frame 70-154
// ms against an empty frame of 37-42 ms (ratio 1.7-4.1, 123 allocations a frame); surface frame
// 202-327 ms against 14-28 ms (ratio 11.7-14.4, about 1,700 allocations a frame). On the recording
// device warm draws of the globe, the sky dome, the water and the clouds allocate nothing, so these
// counts are the GL device's and the driver's (the far terrain's is not told apart yet).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/gl_frame_bench.h"
#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "core/file_layer.h"
#include "core/fixed_math.h"
#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/texture_entry.h"
#include "scene/planet_draw.h"
#include "support/allocation_watch.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/ringed_planet.h"
#include "support/temp_dir.h"
#include "terrain/clouds.h"
#include "terrain/far_terrain.h"
#include "terrain/planet_sphere.h"
#include "terrain/planet_textures.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_frame.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"
#include "terrain/water.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

enum class PlanetLoad { globe, surface };

class PlanetFrame {
public:
    explicit PlanetFrame(PlanetLoad load) : gl(512, 384), load_(load)
    {
        const fs::path textures = test_support::demo_data_dir() / "data" / "textures";
        if (!gl.ok() || !fs::exists(textures / "TERRA.dds"))
            return;
        test_support::copy_demo_effect_files(data);
        for (const auto& entry : fs::directory_iterator(textures))
            data.write(entry.path().filename(), test_support::read_file(entry.path()));
        data.write("yale65.txt", "60000 0 -1.0\n120000 300000 2.0\n");
        inData = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        fsmgr_shutdown();
        fsmgr_init();
        sine_table_fill();
        palette = base_palette;
        config_mgr.setSettingTable(default_settings, default_setting_count);
        ready = load == PlanetLoad::globe ? startGlobe() : startSurface();
    }

    ~PlanetFrame()
    {
        if (load_ == PlanetLoad::globe) {
            planet_free();
            planet_texture_cache_reset();
            bitmap_free_all();
            ShaderMgr::instance()->unloadEffects();
        } else {
            cloud_layer_release();
            water_release();
            pte2FarGridRelease();
            sky_dome_release();
            pte_full_load = 0;
            pte_current_type = nullptr;
        }
        config_mgr.setSettingTable(nullptr, 0);
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
    }

    bool ok() const { return ready; }

    void draw(bool withWork)
    {
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        if (withWork) {
            const long before = test_support::allocations_on_this_thread();
            if (load_ == PlanetLoad::globe) {
                planet_draw(&planet.body, 0, 1);
            } else {
                sky_dome_draw();
                pte2GroundDraw();
                water_draw();
                cloud_layer_draw();
                vol_clouds_draw();
            }
            workAllocations += test_support::allocations_on_this_thread() - before;
        }
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    test_support::GlRenderer gl;
    long workAllocations = 0;

private:
    // Terra with a ring, three radii ahead of an eye looking down +z.
    bool startGlobe()
    {
        ShaderMgr::instance()->loadEffects();
        view_origin = {};
        gl.gfx->setPerspective(60.0f, 100.0f, 100000.0f);
        gl.gfx->identityWorld();
        gl.gfx->setViewMatrix(dvMatrix());
        return ShaderMgr::instance()->planetProgram != nullptr;
    }

    // An earth-like planet at noon, two units over its sea.
    bool startSurface()
    {
        std::strcpy(type.name, "EARTH");
        type.has_fog_table = 1;
        pte_current_type = &type;
        terrain.day_length = 1440;
        local_time = 720;
        view_height = 2.0f;
        pte_full_load = 1;
        TerrainShaderSet::instance()->pte4CreateShaders();
        sky_dome_init(32, 187500.0f);
        planet_map_texture = gl.gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        land_mask_texture = gl.gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        water_init();
        cloud_layer_init();
        gl.gfx->setPerspective(60.0f, 10.0f, 200000.0f);
        gl.gfx->identityWorld();
        gl.gfx->identityView();
        return sky_dome.built != 0 && water.program != nullptr;
    }

    PlanetLoad load_;
    bool ready = false;
    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> inData;
    pte_planet_type type{};
    test_support::RingedPlanet planet{"TERRA", 1000.0f, 3000.0};
};

void planet_globe_against_empty_frame(benchmark::State& state)
{
    PlanetFrame frame(PlanetLoad::globe);
    run_against_empty_frame(state, frame, "globe");
}

void planet_surface_against_empty_frame(benchmark::State& state)
{
    PlanetFrame frame(PlanetLoad::surface);
    run_against_empty_frame(state, frame, "surface");
}

BENCHMARK(planet_globe_against_empty_frame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(planet_surface_against_empty_frame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
