// 200 instances of five demo models drawn through the model render queue on the OpenGL device,
// against the same frame with nothing queued (clear and present only). The flush's own work
// allocates nothing (RenderQueueTest.AWarmFlushMakesNoHeapAllocation counts it without GL); what
// `flush_allocations_per_frame` still counts here is made inside the GL driver's indexed draw
// calls (glDrawElementsBaseVertex on Mesa's software rasteriser).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/gl_frame_bench.h"
#include "model/dv_model.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "support/allocation_watch.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

namespace gpu = platform::gpu;

constexpr int queue_bench_instances = 200;
constexpr const char* queue_bench_models[] = {"DEMOSHIP.3D", "DEMOSTATION.3D", "JUMP.3D", "BEACON.3D", "CRUISER.3D"};

class QueueFrame {
public:
    QueueFrame() : here(test_support::demo_data_dir()), gl(1024, 768)
    {
        if (!gl.ok())
            return;
        // The models are preloaded and cloned as the game does (the second call waits for the
        // preload).
        gl.gfx->startLoaderThreads("Models", false);
        gl.gfx->startLoaderThreads("Models", true);
        for (const char* file : queue_bench_models)
            models.emplace_back(new dvModel(file, nullptr, false));
        gl.gfx->setPerspective(60.0f, 1.0f, 5000.0f);
        gl.gfx->identityView();
    }
    ~QueueFrame()
    {
        ShaderMgr::instance()->renderQueue.clear();
        models.clear();
        if (gl.ok())
            gl.gfx->stopLoaderThreads();
        host_services = savedHost;
    }

    bool ok() const { return gl.ok() && !models.empty() && models.front()->mesh != nullptr; }

    // Instances on a grid in front of the camera, the five models in turn.
    void queueInstances()
    {
        for (int i = 0; i < queue_bench_instances; ++i) {
            dvMatrix world;
            world.setTranslation(dvVector(static_cast<float>(i % 20 - 10) * 30.0f,
                static_cast<float>(i / 20 % 10 - 5) * 30.0f, 600.0f + static_cast<float>(i % 7) * 10.0f));
            gl.gfx->setWorldMatrix(world);
            models[static_cast<size_t>(i) % models.size()]->draw(true, true, 0.0f, true, true);
        }
    }

    void draw(bool withModels)
    {
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        if (withModels) {
            queueInstances();
            const long before = test_support::allocations_on_this_thread();
            ShaderMgr::instance()->drawRenderQueue(false);
            workAllocations += test_support::allocations_on_this_thread() - before;
        }
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    // Set before the renderer starts: the preload thread reads the files through it.
    HostServices savedHost = install_model_reader();
    test_support::ScopedWorkingDir here;
    test_support::GlRenderer gl;
    std::vector<std::unique_ptr<dvModel>> models;
    long workAllocations = 0;
};

void render_queue_200_instances_against_empty_frame(benchmark::State& state)
{
    QueueFrame frame;
    run_against_empty_frame(state, frame, "queue");
}

BENCHMARK(render_queue_200_instances_against_empty_frame)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
