// Streaming 200 deferred 256x256 textures through the loader thread while the main thread keeps
// drawing main-menu frames on the OpenGL renderer: no frame may stall while files are read and
// decoded and their device objects are made. The second run makes every 50th texture 2048x2048,
// whose filling takes many frames' budgets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "render/loader_threads.h"
#include "render/stream_budget.h"
#include "support/game_process.h"
#include "support/image_files.h"
#include "support/menu_renderer.h"
#include "support/temp_dir.h"

namespace {

constexpr int texture_count = 200;
constexpr int texture_size = 256;
constexpr int large_texture_size = 2048;
// Frames drawn before streaming starts, so the menu's own first-use work is not measured.
constexpr int warm_up_frames = 3;
// Frames measured without streaming: how much frames vary on this machine anyway.
constexpr int idle_frames = 100;

struct FrameStats {
    double median = 0.0;
    double longest = 0.0;
    int over_twice_median = 0;
};

FrameStats frame_stats(std::vector<double> frames)
{
    FrameStats stats;
    if (frames.empty())
        return stats;
    std::sort(frames.begin(), frames.end());
    stats.median = frames[frames.size() / 2];
    stats.longest = frames.back();
    stats.over_twice_median = static_cast<int>(
        std::count_if(frames.begin(), frames.end(), [&](double f) { return f >= 2.0 * stats.median; }));
    return stats;
}

// Milliseconds of CPU this thread has used: the main thread's own work, without what the GL
// driver's and the loader's threads do meanwhile.
double thread_cpu_ms()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// Lengths of frames in milliseconds: on the clock, and of the main thread's own CPU.
struct FrameTimes {
    std::vector<double> wall;
    std::vector<double> cpu;

    void clear()
    {
        wall.clear();
        cpu.clear();
    }
};

// Draws a main-menu frame and adds its lengths.
void timed_frame(test_support::MenuRenderer& menu, FrameTimes& frames)
{
    const auto begin = std::chrono::steady_clock::now();
    const double cpu = thread_cpu_ms();
    menu.drawFrame();
    frames.cpu.push_back(thread_cpu_ms() - cpu);
    frames.wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
}

// A PNG file of size x size opaque pixels that do not compress away.
std::string noise_png(int size)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000 | static_cast<uint32_t>(i * 2654435761u >> 8);
    return test_support::png_file(size, size, pixels);
}

// The demo data with the streamed textures added; every `largeEvery`th is large (0: none).
void write_data(const test_support::TempDir& dir, int largeEvery)
{
    std::filesystem::copy(test_support::demo_data_dir(), dir.path(), std::filesystem::copy_options::recursive);
    const std::string small = noise_png(texture_size);
    const std::string large = largeEvery > 0 ? noise_png(large_texture_size) : std::string();
    for (int i = 0; i < texture_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "textures/tex%03d.png", i);
        dir.write(name, largeEvery > 0 && i % largeEvery == largeEvery - 1 ? large : small);
    }
}

// Main-menu frames until every texture was tried, each frame's length in milliseconds; false
// when a texture did not get its device object.
bool stream_textures(GfxD3D& gfx, test_support::MenuRenderer& menu, FrameTimes& frames)
{
    std::vector<int> handles;
    for (int i = 0; i < texture_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tex%03d.png", i);
        handles.push_back(gfx.loadTexture(name, platform::gpu::fmt_a8r8g8b8, TEX_DEFERRED, 0, 0));
    }
    for (const int h : handles)
        gfx.setTexture(h, 0);
    gfx.setTexture(-1, 0);
    const auto tried = [&] {
        return std::all_of(handles.begin(), handles.end(), [&](int h) { return gfx.textureEntry(h)->loaded; });
    };
    while (!tried())
        timed_frame(menu, frames);
    return std::all_of(handles.begin(), handles.end(), [&](int h) { return gfx.textureEntry(h)->object != nullptr; });
}

void texture_streaming_frames(benchmark::State& state)
{
    const test_support::TempDir dir;
    write_data(dir, static_cast<int>(state.range(0)));
    FrameTimes idle;
    FrameTimes frames;
    for (auto _ : state) {
        test_support::MenuRenderer menu(dir.path());
        GfxD3D* const gfx = menu.gfx();
        if (gfx == nullptr) {
            state.SkipWithError("no renderer");
            return;
        }
        for (int i = 0; i < warm_up_frames; ++i)
            menu.drawFrame();
        idle.clear();
        for (int i = 0; i < idle_frames; ++i)
            timed_frame(menu, idle);
        preload_done = false;
        gfx->startLoaderThreads((dir.path() / "Models").string().c_str(), false);
        frames.clear();
        const bool made = stream_textures(*gfx, menu, frames);
        gfx->stopLoaderThreads();
        if (!made) {
            state.SkipWithError("a streamed texture has no device object");
            return;
        }
    }
    const FrameStats streaming = frame_stats(frames.wall);
    state.counters["frames"] = static_cast<double>(frames.wall.size());
    state.counters["median_ms"] = streaming.median;
    state.counters["longest_ms"] = streaming.longest;
    state.counters["longest_over_median"] = streaming.median > 0.0 ? streaming.longest / streaming.median : 0.0;
    state.counters["frames_over_2x_median"] = streaming.over_twice_median;
    // 1 when the longest frame reached twice the median: a stall.
    state.counters["stalled"] = streaming.longest >= 2.0 * streaming.median ? 1.0 : 0.0;
    const FrameStats without = frame_stats(idle.wall);
    state.counters["idle_median_ms"] = without.median;
    state.counters["idle_longest_ms"] = without.longest;
    state.counters["idle_frames_over_2x_median"] = without.over_twice_median;
    // What streaming added to the main thread's heaviest frame, against the budget per frame.
    const FrameStats idleCpu = frame_stats(idle.cpu);
    state.counters["main_thread_added_ms"] = frame_stats(frames.cpu).longest - idleCpu.median;
    // The same measure between idle frames: how much the menu's own frames vary.
    state.counters["idle_main_thread_spread_ms"] = idleCpu.longest - idleCpu.median;
    state.counters["budget_ms"] = std::chrono::duration<double, std::milli>(stream_budget_per_frame).count();
}
BENCHMARK(texture_streaming_frames)->Arg(0)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
