// Streaming 200 deferred 256x256 textures through the loader thread while the main thread keeps
// presenting frames: the frames must not stall while files are read and decoded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/file_layer.h"
#include "render/loader_threads.h"
#include "render/render_fixture.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

constexpr int texture_count = 200;

// The fixture's test body is never run; it only lends the fake graphics system.
class BenchRenderer : public render_test::RendererTest {
public:
    void TestBody() override {}
    void start()
    {
        SetUp();
        createRenderer();
    }
    void stop()
    {
        gfx->stopLoaderThreads();
        TearDown();
    }
    GfxD3D& renderer() { return *gfx; }
};

void texture_streaming_frames(benchmark::State& state)
{
    test_support::TempDir dir;
    std::vector<uint32_t> pixels(256 * 256);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 2654435761u >> 8);
    const std::string png = test_support::png_file(256, 256, pixels);
    for (int i = 0; i < texture_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "textures/tex%03d.png", i);
        dir.write(name, png);
    }
    test_support::ScopedWorkingDir working(dir.path());
    fsmgr_init();
    std::vector<double> frames;
    for (auto _ : state) {
        preload_done = false;
        BenchRenderer fixture;
        fixture.start();
        GfxD3D& gfx = fixture.renderer();
        gfx.startLoaderThreads((dir.path() / "Models").string().c_str(), false);
        std::vector<int> handles;
        for (int i = 0; i < texture_count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "tex%03d.png", i);
            handles.push_back(gfx.loadTexture(name, platform::gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0));
        }
        for (const int h : handles)
            gfx.setTexture(h, 0);
        frames.clear();
        auto loaded = [&] {
            return std::all_of(handles.begin(), handles.end(),
                [&](int h) { return gfx.textureEntry(h)->object != nullptr; });
        };
        while (!loaded()) {
            const auto begin = std::chrono::steady_clock::now();
            gfx.beginScene();
            gfx.clear(platform::gpu::clear_target);
            for (int i = 0; i < 20; ++i)
                gfx.setTexture(handles[static_cast<size_t>(i)], 0);
            gfx.endScene();
            gfx.flip(-1, 0, 0);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        fixture.stop();
    }
    fsmgr_shutdown();
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    const double longest = sorted.empty() ? 0.0 : sorted.back();
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = median;
    state.counters["longest_ms"] = longest;
    // 1 when the longest frame reached twice the median: a stall.
    state.counters["frames_over_2x_median"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [&](double f) { return f >= 2.0 * median; }));
    state.counters["stalled"] = longest >= 2.0 * median ? 1.0 : 0.0;
}
BENCHMARK(texture_streaming_frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
