// Frame costs of the OpenGL device on the software rasteriser: many small draws from memory,
// and an empty frame (clear and present) at the game's back-buffer size.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "platform/gpu/gl_device.h"

namespace {

namespace gpu = platform::gpu;

// The fields lie in the order that fvf_xyzrhw | fvf_diffuse announces: position, rhw, then the
// packed colour. The size of the struct is also the stride given to the draw call, so a change
// here needs the same change in the format.
struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t color;
};

// Owns the hidden window and the device made on it. device() is null when either could not be
// made, so each benchmark checks it before its first call.
class Frame {
public:
    Frame()
    {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("gpu bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        gpu::PresentParameters params{};
        params.back_buffer_width = 1024;
        params.back_buffer_height = 768;
        params.enable_auto_depth_stencil = 1;
        params.windowed = 1;
        params.device_window = window_;
        device_ = window_ != nullptr ? gpu::GlDevice::create(window_, &params) : nullptr;
    }
    ~Frame()
    {
        // The device goes before the window it was created on; after a failed constructor either
        // may be null.
        if (device_ != nullptr)
            device_->release();
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    gpu::GlDevice* device() { return device_; }

private:
    SDL_Window* window_ = nullptr;
    gpu::GlDevice* device_ = nullptr;
};

void gpu_clear_and_present(benchmark::State& state)
{
    Frame frame;
    gpu::GlDevice* device = frame.device();
    if (device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    for (auto _ : state) {
        device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFF102030, 1.0f, 0);
        device->present();
    }
}
BENCHMARK(gpu_clear_and_present)->Unit(benchmark::kMillisecond);

void gpu_10000_small_quads(benchmark::State& state)
{
    Frame frame;
    gpu::GlDevice* device = frame.device();
    if (device == nullptr) {
        state.SkipWithError("no GL device");
        return;
    }
    // The vertices carry their own colour and are already in screen space, so lighting is off;
    // with culling off their winding does not matter either.
    device->set_render_state(gpu::rs_lighting, 0);
    device->set_render_state(gpu::rs_cullmode, gpu::cull_none);
    device->set_fvf(gpu::fvf_xyzrhw | gpu::fvf_diffuse);
    ScreenVertex quad[4] = {};
    for (auto _ : state) {
        device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFF000000, 1.0f, 0);
        for (int i = 0; i < 10000; ++i) {
            // The moduli are the back buffer's size less the quad's 8 pixels, so no quad leaves
            // the screen: quad 200 lands at x = 1400 % 1016 = 384, y = 2600 % 760 = 320.
            const float x = static_cast<float>((i * 7) % 1016);
            const float y = static_cast<float>((i * 13) % 760);
            // The product wraps as unsigned, and the shift leaves 24 bits, so alpha stays 0xFF: i
            // = 1 gives 0xFF9E3779.
            const uint32_t color = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
            quad[0] = {x, y, 0.5f, 1.0f, color};
            quad[1] = {x + 8, y, 0.5f, 1.0f, color};
            quad[2] = {x, y + 8, 0.5f, 1.0f, color};
            quad[3] = {x + 8, y + 8, 0.5f, 1.0f, color};
            device->draw_primitive_up(gpu::pt_trianglestrip, 2, quad, sizeof(ScreenVertex));
        }
        device->present();
    }
}
BENCHMARK(gpu_10000_small_quads)->Unit(benchmark::kMillisecond);

}  // namespace
