#include "support/gl_renderer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/file_layer.h"
#include "render/d3d_enumeration.h"

namespace test_support {

namespace {

namespace gpu = platform::gpu;

std::string repository_file(const char* relative)
{
    const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "../.." / relative;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void GlRendererTest::SetUp()
{
    data.write("shaders/blit.fx", repository_file("data/tree/data/shaders/blit.fx"));
    workingDir = std::make_unique<ScopedWorkingDir>(data.path());
    ASSERT_TRUE(fsmgr_init());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("renderer test", 0, 0, screen_w, screen_h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    direct3d = gpu::create_gl_system();
    ASSERT_NE(direct3d, nullptr);
    ASSERT_TRUE(enumerate_d3d_devices());
    gfx = std::make_unique<GfxD3D>();
    renderer = gfx.get();
    gfx->setDisplayMode(true, 0, 0, 0, 2, 0);
    ASSERT_EQ(gfx->createDevice(nullptr, window), 1);
    ASSERT_EQ(gfx->screenWidth(), screen_w);
}

void GlRendererTest::TearDown()
{
    gfx.reset();
    renderer = nullptr;
    d3d_adapters.clear();
    display_modes.clear();
    if (direct3d != nullptr)
        direct3d->release();
    direct3d = nullptr;
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fsmgr_shutdown();
}

std::vector<uint32_t> GlRendererTest::screen()
{
    std::vector<uint8_t> rgba;
    uint32_t w = 0;
    uint32_t h = 0;
    EXPECT_EQ(gfx->device->read_pixels(nullptr, rgba, &w, &h), gpu::ok);
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = static_cast<uint32_t>(rgba[i * 4 + 3]) << 24 | static_cast<uint32_t>(rgba[i * 4]) << 16
            | static_cast<uint32_t>(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
    }
    return argb;
}

}  // namespace test_support
