#include "support/gl_renderer.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/file_layer.h"
#include "draw/g2d_batch.h"
#include "draw/g2d_text.h"
#include "draw/texture_tree.h"
#include "platform/gpu/device_types.h"
#include "render/d3d_enumeration.h"
#include "render/shader_mgr.h"
#include "support/batch_reset.h"
#include "support/effect_files.h"

namespace test_support {

namespace {

namespace gpu = platform::gpu;

// The 2-D fonts are made on first use by the renderer of the day; a handle left from an earlier
// renderer names another font of this one.
void forget_fonts()
{
    std::fill(std::begin(font_handles), std::end(font_handles), FontHandle{});
}

// Mesa's driver keeps state from its first context for the life of the process, but each test's
// video shutdown unloads the driver and leaves that state unreachable, which the leak checker then
// reports as the test's leak. Loaded drivers are pinned for the process instead.
void pin_gl_drivers()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

GlRenderer::GlRenderer(int width, int height)
{
    reset_2d_batches();
    forget_fonts();
    if (!fsmgr_init() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return;
    window = SDL_CreateWindow("renderer test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    direct3d = gpu::create_gl_system();
    if (window == nullptr || direct3d == nullptr || !enumerate_d3d_devices())
        return;
    gfx = std::make_unique<GfxD3D>();
    renderer = gfx.get();
    // Tests draw straight to the back buffer; those of the HDR chain make its resources themselves.
    hdr_disabled = 1;
    gfx->setDisplayMode(true, 0, 0, 0, 2, 0);
    if (gfx->createDevice(nullptr, window) != 1 || gfx->screenWidth() != width) {
        gfx.reset();
        renderer = nullptr;
        return;
    }
    // The tests draw as the game does once it has left the main menu.
    ShaderMgr::instance()->wantSceneEffects();
    pin_gl_drivers();
}

GlRenderer::~GlRenderer()
{
    // The named textures belong to this renderer: left in the tree, a later renderer's clearing of
    // the tree would release whatever texture took the same handle there.
    texture_tree_free();
    gfx.reset();
    hdr_disabled = 0;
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

std::vector<uint32_t> GlRenderer::screen()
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

void GlRendererTest::SetUp()
{
    data.write("shaders/blit.fx", demo_effect_file("blit.fx"));
    workingDir = std::make_unique<ScopedWorkingDir>(data.path());
    renderer_ = std::make_unique<GlRenderer>(screen_w, screen_h);
    ASSERT_TRUE(renderer_->ok()) << SDL_GetError();
    gfx = renderer_->gfx.get();
}

void GlRendererTest::beginSceneAhead(uint32_t clear_colour)
{
    gfx->setPerspective(60.0f, 0.5f, 100.0f);
    gfx->identityView();
    dvMatrix world;
    world.setTranslation(dvVector(0.0f, 0.0f, 5.0f));
    gfx->setWorldMatrix(world);
    gfx->beginScene();
    gfx->device->clear(0, nullptr, platform::gpu::clear_target | platform::gpu::clear_zbuffer, clear_colour, 1.0f, 0);
}

void GlRendererTest::TearDown()
{
    renderer_.reset();
    gfx = nullptr;
}

}  // namespace test_support
