// 100 demo ships on the OpenGL device with their model effects (a cloak running, the bridge's
// screen picture from its frame sequence, electricity over every node) against the same 100 ships
// drawn plain. Reports both frames, their ratio, the effects the manager then holds (the sparks the
// electricity throws) and the heap allocations of an effects frame once warm; those are counted
// on this thread, so the sparks made and the GL driver's buffer uploads count too.
// Measured (sanitized Debug build, Mesa, 512 x 384, load 12-31): plain 15-26 ms, with effects
// 75-132 ms (ratio 3.7-8.7), about 335 sparks alive; about 2,150 allocations per effects frame,
// of them some 25 sparks a frame made as the electricity throws them, the rest in the GL driver.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gl_frame_bench.h"
#include "core/random.h"
#include "effects/effects_manager.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "model/model_tag.h"
#include "model/tag_pictures.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx_d3d.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

namespace gpu = platform::gpu;

constexpr int model_effects_gl_ships = 100;
constexpr uint64_t model_effects_gl_frame_ms = 16;
// Long enough that the cloak is still fading in when the run ends.
constexpr float model_effects_gl_cloak_seconds = 3600.0f;

void model_effects_gl_drop_tags(dvModel& node)
{
    for (ModelTag* tag = node.tags; tag != nullptr; tag = tag->next)
        tag->kind = TAG_NONE;
    for (int i = 0; i < node.childCount; ++i)
        model_effects_gl_drop_tags(*node.children[i]);
}

class ModelEffectsFrame {
public:
    ModelEffectsFrame() : here(test_support::demo_data_dir()), gl(512, 384)
    {
        if (!gl.ok())
            return;
        savedHooks = shader_mgr_hooks;
        shader_mgr_hooks.effects_queue_model = [](void* model, const dvMatrix& matrix) {
            effects_manager.queueModel(model, matrix);
        };
        preload_done = false;
        gl.gfx->startLoaderThreads("Models", false);
        gl.gfx->startLoaderThreads("Models", true);
        game_srand(36);
        // The bolts and the sparks they throw run on the one fake clock.
        model_effect_clock = [] { return static_cast<uint32_t>(platform::effect_clock_ms()); };
        platform::effect_clock_fake(now);
        effects_frame_time = -1;
        effects_manager.loadResources();
        for (int i = 0; i < model_effects_gl_ships; ++i) {
            plain.push_back(ship());
            model_effects_gl_drop_tags(*plain.back());
            withEffects.push_back(ship());
            dvModel& shown = *withEffects.back();
            shown.setEffectDuration(model_effects_gl_cloak_seconds);
            shown.setEffect(2, 100.0f, 100, "particle_silver.tga", false, false, nullptr);
            shown.setElectricityTree(true);
        }
    }

    ~ModelEffectsFrame()
    {
        if (!gl.ok())
            return;
        ShaderMgr::instance()->renderQueue.clear();
        effects_manager.queuedModels.clear();
        plain.clear();
        withEffects.clear();
        release_tag_picture_sources();
        effects_manager.releaseResources();
        effects_frame_time = -1;
        platform::effect_clock_real();
        model_effect_clock = savedClock;
        gl.gfx->stopLoaderThreads();
        preload_done = false;
        shader_mgr_hooks = savedHooks;
        host_services = savedHost;
    }

    bool ok() const { return gl.ok() && !plain.empty() && plain.front()->mesh != nullptr; }

    // A frame of the 100 ships on a 10 x 10 grid ahead, plain or with their effects; the effects
    // manager's pass draws the electricity the ships queued.
    void draw(bool effects)
    {
        now += model_effects_gl_frame_ms;
        platform::effect_clock_fake(now);
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        gl.gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gl.gfx->identityView();
        const long before = test_support::allocations_on_this_thread();
        std::vector<std::unique_ptr<dvModel>>& ships = effects ? withEffects : plain;
        for (size_t i = 0; i < ships.size(); ++i) {
            dvMatrix world;
            world.rotateY(30.0f);
            world.setTranslation(dvVector(static_cast<float>(i % 10) * 14.0f - 63.0f,
                static_cast<float>(i / 10) * 8.0f - 36.0f, 120.0f));
            gl.gfx->setWorldMatrix(world);
            ships[i]->draw(true, true, 0.0f, true, true);
        }
        ShaderMgr::instance()->drawRenderQueue(false);
        effects_manager.frame();
        if (effects)
            workAllocations += test_support::allocations_on_this_thread() - before;
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    long workAllocations = 0;
    test_support::GlRenderer& renderer() { return gl; }

private:
    std::unique_ptr<dvModel> ship() const
    {
        auto model = std::make_unique<dvModel>("DEMOSHIP.3D", nullptr, false);
        model_create_device_objects(*model);
        return model;
    }

    HostServices savedHost = install_model_reader();
    ShaderMgrHooks savedHooks{};
    uint32_t (*savedClock)() = model_effect_clock;
    test_support::ScopedWorkingDir here;
    test_support::GlRenderer gl;
    std::vector<std::unique_ptr<dvModel>> plain;
    std::vector<std::unique_ptr<dvModel>> withEffects;
    uint64_t now = 100000;
};

void model_effects_100_demo_ships_against_plain(benchmark::State& state)
{
    ModelEffectsFrame frame;
    if (!frame.ok()) {
        state.SkipWithError("no GL device or no demo data");
        return;
    }
    // Warm: both sets drawn once, the streamed textures taken, the bolts laid.
    frame.draw(false);
    frame.draw(true);
    frame.renderer().gfx->startLoaderThreads("Models", true);
    mean_frame_seconds(frame, 5, true);
    const double allocations = timed_work_frames(state, frame);
    const double effects = mean_frame_seconds(frame, 10, true);
    const int liveEffects = effects_manager.effectCount();
    mean_frame_seconds(frame, 5, false);
    const double plainFrame = mean_frame_seconds(frame, 10, false);
    state.counters["plain_frame_ms"] = plainFrame * 1000.0;
    state.counters["effects_frame_ms"] = effects * 1000.0;
    state.counters["ratio"] = plainFrame > 0.0 ? effects / plainFrame : 0.0;
    state.counters["manager_effects"] = liveEffects;
    state.counters["effects_allocations_per_frame"] = allocations;
}
BENCHMARK(model_effects_100_demo_ships_against_plain)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
