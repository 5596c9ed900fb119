// A main-menu frame (picture, hot spots, version text) against an empty clear + present, on the
// software rasteriser, headless.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "shell/main_menu.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"

namespace {

constexpr int menu_w = 1024;
constexpr int menu_h = 768;

bool use_headless_video()
{
    return setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
}

// The renderer on the demo data, with the shell's screen globals set to its window.
class MenuRenderer {
public:
    MenuRenderer()
        : headless_(use_headless_video()), cwd_(test_support::demo_data_dir()), gl_(menu_w, menu_h)
    {
        window_handle = gl_.window;
        screen_width = menu_w;
        screen_height = menu_h;
    }
    ~MenuRenderer() { window_handle = nullptr; }

    GfxD3D* gfx() { return gl_.gfx.get(); }

private:
    const bool headless_;
    test_support::ScopedWorkingDir cwd_;
    test_support::GlRenderer gl_;
};

void BM_EmptyFrame(benchmark::State& state)
{
    MenuRenderer menu;
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        menu.gfx()->clear(1);
        menu.gfx()->flip(-1, 0, 0);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MainMenuFrame(benchmark::State& state)
{
    MenuRenderer menu;
    if (menu.gfx() == nullptr) {
        state.SkipWithError("no renderer");
        return;
    }
    const int background = menu.gfx()->loadTexture("mmenu_1024x768.png", 0, 0, menu_w, menu_h);
    mouse_x = 100;  // over a hot spot's column, off its row: every spot is tested, none lit
    mouse_y = 10;
    for (auto _ : state) {
        menu.gfx()->clear(1);
        main_menu_draw(background, nullptr);
        menu.gfx()->flip(-1, 0, 0);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
