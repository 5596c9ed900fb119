// The effects manager's frame on the OpenGL device with the demo effect files and textures: a
// 10,000-particle fast effect, and 50 laser contrails with 10 explosions, each against the same
// frame without effects. Reports both frames, their ratio and the heap allocations of the
// manager's update and render once warm; those are counted on this thread, so the GL driver's
// buffer uploads count too.
// Measured (sanitized Debug build, Mesa, 512 x 384, load 12-31): particles 27-83 ms against an
// empty frame of 9-11 ms (ratio 2.6-7.5); contrails and explosions 42-91 ms (ratio 8-56: their
// empty frame is 1-11 ms). Once warm every allocation counted (60-75 and about 600 per frame) is
// made inside the software GL driver, traced; tests/effects' warm-frame test counts the manager's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/gl_frame_bench.h"
#include "core/file_layer.h"
#include "core/random.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "effects/fast_effects.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/loader_threads.h"
#include "render/texture_entry.h"
#include "support/allocation_watch.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr uint64_t effects_bench_frame_ms = 16;
constexpr int effects_bench_contrails = 50;
constexpr int effects_bench_explosions = 10;
// 4.8 s of effect time: every burst begun (the last by about 3 s), short of the explosions' 9.8 s end.
constexpr int effects_bench_warm_frames = 300;

enum class EffectsLoad { particles, contrails_and_explosions };

class EffectsFrame {
public:
    explicit EffectsFrame(EffectsLoad load) : gl(512, 384)
    {
        const fs::path textures = test_support::demo_data_dir() / "data" / "textures";
        if (!gl.ok() || !fs::exists(textures / "flare01.dds"))
            return;
        test_support::copy_demo_effect_files(data);
        test_support::copy_demo_textures(data);
        data.write("specialfx.ini", test_support::read_file(test_support::demo_data_dir() / "data" / "specialfx.ini"));
        inData = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        fsmgr_shutdown();
        fsmgr_init();
        game_srand(21);
        platform::effect_clock_fake(now);
        effects_frame_time = -1;
        effects_manager.loadResources();
        ready = effects_manager.particleProgram != nullptr;
        if (load == EffectsLoad::particles) {
            addParticles();
            return;
        }
        addContrailsAndExplosions();
        // Trails at their full length and every burst begun, so each technique has its program.
        for (int i = 0; i < effects_bench_warm_frames; ++i)
            draw(true);
    }

    ~EffectsFrame()
    {
        for (dvFastEffect* const effect : effects_manager.effects)
            delete effect;
        effects_manager.effects.clear();
        effects_manager.retiredEffects.clear();
        explosion_defs.clear();
        effects_manager.releaseResources();
        effects_frame_time = -1;
        platform::effect_clock_real();
        // The timed run starts the loader threads; a renderer destroyed under them waits for ever.
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
        // The benchmarks after this one read their own folders and preload their own models.
        preload_done = false;
        fsmgr_shutdown();
    }

    bool ok() const { return ready; }

    // The next frame, the effect clock a frame on; with the work, every effect is captured where
    // it stands and the manager updates and renders them.
    void draw(bool withWork)
    {
        now += effects_bench_frame_ms;
        platform::effect_clock_fake(now);
        gl.gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gl.gfx->identityView();
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        if (withWork) {
            capture();
            const long before = test_support::allocations_on_this_thread();
            effects_manager.frame();
            workAllocations += test_support::allocations_on_this_thread() - before;
        } else {
            effects_frame_time = static_cast<int64_t>(now);
        }
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    test_support::GlRenderer gl;
    long workAllocations = 0;

private:
    void addParticles()
    {
        auto* const particles = new dvFastParticles(EffectsManager::max_particles);
        particles->texture = gl.gfx->loadTexture("LightFX.png", 0, 0, 0, 0);
        particles->lifetime = 2.0f;
        particles->scale = dvVector(5.0f, 5.0f, 5.0f);
        particles->eternal = true;
        places.push_back({particles, dvVector(0.0f, 0.0f, 30.0f)});
        effects_manager.addEffect(particles);
    }

    // Contrails on circles around the view's axis; explosions of the demo's cruiser in a row.
    void addContrailsAndExplosions()
    {
        for (int i = 0; i < effects_bench_contrails; ++i) {
            auto* const trail = new dvFastLaserContrail(nullptr, nullptr, nullptr, nullptr);
            trail->beamTexture = gl.gfx->loadTexture("turretshot01.tga", 0, TEX_NO_MIPMAPS, 0, 0);
            trail->flareTexture = gl.gfx->loadTexture("contrail05_flare.dds", 0, 0, 0, 0);
            trail->maxLength = 40.0f;
            places.push_back({trail, dvVector(0.0f, 0.0f, 40.0f + static_cast<float>(i))});
            effects_manager.addEffect(trail);
        }
        for (int i = 0; i < effects_bench_explosions; ++i) {
            auto* const blast = new dvFastComplexExplosion(false, nullptr, "cruiser.xpl");
            places.push_back({blast, dvVector(static_cast<float>(i) * 4.0f - 18.0f, -5.0f, 50.0f)});
            effects_manager.addEffect(blast);
        }
    }

    // Contrails run round their circle; the rest stay where they are.
    void capture()
    {
        const float turn = static_cast<float>(now) * 0.002f;
        for (size_t i = 0; i < places.size(); ++i) {
            dvVector at = places[i].at;
            if (dynamic_cast<dvFastLaserContrail*>(places[i].effect) != nullptr) {
                const float angle = turn + static_cast<float>(i) * 0.4f;
                at = dvVector(std::cos(angle) * 10.0f, std::sin(angle) * 10.0f, at.z);
            }
            dvMatrix world;
            world.setTranslation(at);
            gl.gfx->setWorldMatrix(world);
            places[i].effect->captureTransform();
        }
        gl.gfx->setWorldMatrix(dvMatrix());
    }

    struct Placed {
        dvFastEffect* effect;
        dvVector at;
    };

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> inData;
    std::vector<Placed> places;
    uint64_t now = 100000;
    bool ready = false;
};

void effects_10000_particles_against_empty_frame(benchmark::State& state)
{
    EffectsFrame frame(EffectsLoad::particles);
    run_against_empty_frame(state, frame, "particles");
}
BENCHMARK(effects_10000_particles_against_empty_frame)->Unit(benchmark::kMillisecond);

void effects_50_contrails_10_explosions_against_empty_frame(benchmark::State& state)
{
    EffectsFrame frame(EffectsLoad::contrails_and_explosions);
    run_against_empty_frame(state, frame, "contrails_explosions");
}
BENCHMARK(effects_50_contrails_10_explosions_against_empty_frame)->Unit(benchmark::kMillisecond);

}  // namespace
