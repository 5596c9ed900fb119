// Models drawn on the OpenGL device through the render queue and the skinning effect, read back
// as pixels: the demo data's ship and person, in a folder that holds them with the shaders.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file.h"
#include "model/skin_effect.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "render/texture_entry.h"
#include "support/effect_files.h"
#include "support/frame_picture.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr uint32_t model_pixels_clear = 0xff102030;

int model_pixels_brightness(uint32_t argb)
{
    return static_cast<int>((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff));
}

class ModelPixelsTest : public ::testing::Test {
protected:
    static constexpr int screen_w = 256;
    static constexpr int screen_h = 192;

    void SetUp() override
    {
        const fs::path demo = test_support::demo_data_dir();
        if (!fs::exists(demo / "Models" / "DEMOSHIP.3D"))
            GTEST_SKIP() << "demo data not built";
        test_support::copy_demo_effect_files(data);
        test_support::copy_demo_files(data, "Models", {"DEMOSHIP.3D", "DEMOSHIP.bmp", "MARINE.3D", "MARINE.ini"});
        for (const auto& entry : fs::directory_iterator(demo / "Models" / "Animations"))
            data.write(fs::path("Models") / "Animations" / entry.path().filename(), test_support::read_file(entry.path()));
        // The decay pattern rises from left to right across the texture.
        std::vector<uint32_t> pattern(64 * 4);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = 0xff000000u | static_cast<uint32_t>(i % 64 * 4) * 0x010101u;
        for (const char* file : {"decay.png", "deathfx.png", "transportfx.png"})
            data.write(fs::path("shaders") / file, test_support::png_file(64, 4, pattern));
        // A texture opaque on its left half and clear on its right half.
        std::vector<uint32_t> half(16 * 16);
        for (size_t i = 0; i < half.size(); ++i)
            half[i] = i % 16 < 8 ? 0xffc0c0c0u : 0x00c0c0c0u;
        data.write("Models/HALF.png", test_support::png_file(16, 16, half));
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        host_services.read_model_file = model_read_file;
        host_services.free_model = model_free;
        preload_done = false;
        // The device reads this when it is made: every presented frame is written there.
        ::setenv("DEEPFIELD_FRAME_DUMP", (data.path() / "frame.ppm").c_str(), 1);
        gl = std::make_unique<test_support::GlRenderer>(screen_w, screen_h);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        gfx = gl->gfx.get();
        // The models are preloaded and cloned as the game does (the second call waits for the
        // preload).
        gfx->startLoaderThreads("Models", false);
        gfx->startLoaderThreads("Models", true);
        SkinEffect::instance()->init();
        ASSERT_NE(SkinEffect::instance()->program, nullptr);
    }

    void TearDown() override
    {
        ShaderMgr::instance()->renderQueue.clear();
        models.clear();
        SkinEffect::instance()->release();
        if (gl != nullptr && gl->gfx != nullptr)
            gl->gfx->stopLoaderThreads();
        preload_done = false;
        host_services = savedHost;
        gl.reset();
        ::unsetenv("DEEPFIELD_FRAME_DUMP");
        workingDir.reset();
    }

    dvModel& load(const char* file)
    {
        models.emplace_back(new dvModel(file, nullptr, false));
        EXPECT_NE(models.back()->mesh, nullptr) << file;
        model_create_device_objects(*models.back());
        loadTexturesNow(*models.back());
        return *models.back();
    }

    // The material textures wait for the streaming thread; here they are made at once.
    void loadTexturesNow(const dvModel& node)
    {
        if (node.mesh != nullptr) {
            for (const MeshMaterial& material : node.mesh->materials) {
                for (const int32_t texture : material.texture) {
                    TextureEntry* const entry = gfx->textureEntry(texture);
                    if (entry == nullptr || entry->loaded)
                        continue;
                    entry->flags &= ~TEX_DEFERRED;
                    gfx->ensureLoaded(entry);
                }
            }
        }
        for (int i = 0; i < node.childCount; ++i)
            loadTexturesNow(*node.children[i]);
    }

    // The model `distance` ahead of the camera, turned `degrees` about its y axis.
    void place(float degrees, float distance)
    {
        gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gfx->identityView();
        dvMatrix world;
        world.rotateY(degrees);
        world.setTranslation(dvVector(0.0f, 0.0f, distance));
        gfx->setWorldMatrix(world);
    }

    template <typename Draw>
    std::vector<uint32_t> frame(Draw draw)
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, model_pixels_clear, 1.0f, 0);
        draw();
        ShaderMgr::instance()->drawRenderQueue(false);
        gfx->endScene();
        return gl->screen();
    }

    static size_t covered(const std::vector<uint32_t>& pixels)
    {
        size_t count = 0;
        for (const uint32_t p : pixels)
            count += (p & 0xffffff) != (model_pixels_clear & 0xffffff) ? 1 : 0;
        return count;
    }

    // The average brightness of the model's pixels in the left and the right half of the frame.
    static std::pair<int, int> halves(const std::vector<uint32_t>& pixels)
    {
        long sum[2] = {0, 0};
        long count[2] = {0, 0};
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y * screen_w + x)];
                if ((p & 0xffffff) == (model_pixels_clear & 0xffffff))
                    continue;
                const int half = x < screen_w / 2 ? 0 : 1;
                sum[half] += model_pixels_brightness(p);
                ++count[half];
            }
        }
        return {count[0] != 0 ? static_cast<int>(sum[0] / count[0]) : -1,
            count[1] != 0 ? static_cast<int>(sum[1] / count[1]) : -1};
    }

    // The ship 20 units ahead drawn by `drawShip` over a cleared background.
    template <typename Draw>
    std::vector<uint32_t> shipOver(uint32_t background, Draw drawShip)
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, background, 1.0f, 0);
        place(0.0f, 20.0f);
        drawShip();
        ShaderMgr::instance()->drawRenderQueue(false);
        gfx->endScene();
        return gl->screen();
    }

    static constexpr uint32_t black = 0xff000000;
    static constexpr uint32_t grey = 0xffc0c0c0;

    // How much of the background shows through the ship's pixels (those not black in `opaque`):
    // the brightness the grey background adds over the black one, as a share of the grey.
    static double backgroundShare(const std::vector<uint32_t>& opaque, const std::vector<uint32_t>& overBlack,
        const std::vector<uint32_t>& overGrey)
    {
        long shipPixels = 0;
        long difference = 0;
        for (size_t i = 0; i < opaque.size(); ++i) {
            if ((opaque[i] & 0xffffff) == 0)
                continue;
            ++shipPixels;
            difference += model_pixels_brightness(overGrey[i]) - model_pixels_brightness(overBlack[i]);
        }
        EXPECT_GT(shipPixels, 100);
        return shipPixels > 0 ? static_cast<double>(difference) / static_cast<double>(shipPixels) / (3.0 * 0xc0) : 0.0;
    }

    void expectShipLit()
    {
        dvModel& ship = load("DEMOSHIP.3D");
        // Turned so that its +x side (towards the light) shows on the right and its -z end on
        // the left.
        const std::vector<uint32_t> pixels = frame([&] {
            place(-45.0f, 20.0f);
            ship.draw(true, true, 0.0f, true, true);
        });
        EXPECT_EQ(pixels.front(), model_pixels_clear);
        EXPECT_EQ(pixels.back(), model_pixels_clear);
        EXPECT_NE(pixels[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)], model_pixels_clear);
        const auto [left, right] = halves(pixels);
        EXPECT_GT(right, left + 30) << "lit side " << right << ", far side " << left;
    }

    // The person drawn with `drawMesh` in `poses` poses: in pose n its chest bone is moved n x 0.3
    // sideways. The poses are set on the bones themselves (no key frame is asked for, so none
    // is evaluated over them).
    std::vector<std::vector<uint32_t>> personFrames(void (*drawMesh)(dvModel& person), int poses = 2)
    {
        dvModel& person = load("MARINE.3D");
        person.keyFrame = -1;
        person.nextKeyFrame = -1;
        std::vector<std::vector<uint32_t>> frames;
        for (int pose = 0; pose < poses; ++pose) {
            for (MeshBone& bone : person.mesh->bones)
                bone.skinMatrix.identity();
            person.mesh->bones.back().skinMatrix.setTranslation(dvVector(0.3f * static_cast<float>(pose), 0.0f, 0.0f));
            frames.push_back(frame([&] {
                place(0.0f, 3.0f);
                gfx->multiplyWorld([] {
                    dvMatrix down;
                    down.setTranslation(dvVector(0.0f, -0.9f, 0.0f));
                    return down;
                }());
                drawMesh(person);
            }));
        }
        return frames;
    }

    void expectTransporterCutsThePerson()
    {
        const std::vector<std::vector<uint32_t>> lit = personFrames(
            [](dvModel& p) { p.draw(true, true, 0.0f, true, true); }, 1);
        const std::vector<std::vector<uint32_t>> beaming = personFrames([](dvModel& p) {
            renderer->pushWorld();
            renderer->multiplyWorld(p.worldMatrix);
            p.mesh->setPose(p.keyFrame, p.nextKeyFrame, p.frameFraction);
            p.mesh->drawTransport(0.5f);
            renderer->popWorld();
        }, 1);
        ASSERT_FALSE(lit.empty());
        const size_t whole = covered(lit.front());
        const size_t cut = covered(beaming.front());
        EXPECT_GT(whole, 100u);
        EXPECT_GT(cut, 0u);
        EXPECT_LT(cut, whole * 3 / 4) << "the transporter pass should leave part of the texels out";
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    HostServices savedHost = host_services;
    std::unique_ptr<test_support::GlRenderer> gl;
    GfxD3D* gfx = nullptr;
    std::vector<std::unique_ptr<dvModel>> models;
};

TEST_F(ModelPixelsTest, TheShipIsLitByTheSceneLight)
{
    expectShipLit();
}

TEST_F(ModelPixelsTest, AnUnlitItemLeavesItsTransparentTexelsOut)
{
    dvModel& ship = load("DEMOSHIP.3D");
    const int half = gfx->loadTexture("HALF.png", gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS, 0, 0);
    ASSERT_GE(half, 0);
    const auto shipFrame = [&](bool lit) {
        return frame([&] {
            place(0.0f, 20.0f);
            for (dvModel* node = &ship; node != nullptr; node = node->childCount > 0 ? node->children[0] : nullptr)
                node->textureOverride = half;
            ship.draw(true, true, 0.0f, lit, false);
        });
    };
    const size_t opaque = covered(shipFrame(true));
    const size_t tested = covered(shipFrame(false));
    EXPECT_GT(opaque, 100u);
    EXPECT_GT(tested, 0u);
    EXPECT_LT(tested, opaque * 3 / 4);
}

TEST_F(ModelPixelsTest, TheSkinnedPersonMovesBetweenFrames)
{
    const std::vector<std::vector<uint32_t>> frames = personFrames([](dvModel& p) {
        p.draw(true, true, 0.0f, true, true);
    });
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_GT(covered(frames[0]), 100u);
    EXPECT_GT(covered(frames[1]), 100u);
    EXPECT_NE(frames[0], frames[1]);
}

TEST_F(ModelPixelsTest, TheTransporterPassAtHalfLeavesPartOut)
{
    expectTransporterCutsThePerson();
}

// Half cloaked, the ship lets half of what lies behind it through: drawn over black and over grey,
// its pixels differ by about half as much as the two backgrounds do.
TEST_F(ModelPixelsTest, AHalfCloakedShipMixesWithTheBackground)
{
    effects_manager.loadResources();
    ASSERT_NE(effects_manager.cloakProgram, nullptr);
    dvModel& ship = load("DEMOSHIP.3D");
    ASSERT_NE(ship.mesh, nullptr);
    const auto whole = [&] { ship.draw(true, true, 0.0f, true, false); };
    const auto cloaked = [&] { ship.mesh->drawCloak(0.5f); };
    const std::vector<uint32_t> opaque = shipOver(black, whole);
    const std::vector<uint32_t> overBlack = shipOver(black, cloaked);
    const std::vector<uint32_t> overGrey = shipOver(grey, cloaked);
    effects_manager.releaseResources();
    const double share = backgroundShare(opaque, overBlack, overGrey);
    EXPECT_GT(share, 0.35);
    EXPECT_LT(share, 0.65);
}

// A model at opacity 0.5, as a wreck's piece halfway through its fade, lets half of what lies
// behind it through; at 1 nothing.
TEST_F(ModelPixelsTest, AHalfFadedShipMixesWithTheBackground)
{
    dvModel& ship = load("DEMOSHIP.3D");
    const auto drawn = [&] { ship.draw(true, true, 0.0f, true, true); };
    const std::vector<uint32_t> opaque = shipOver(black, drawn);
    EXPECT_LT(backgroundShare(opaque, opaque, shipOver(grey, drawn)), 0.05);
    ship.setOpacity(0.5f, true);
    const double share = backgroundShare(opaque, shipOver(black, drawn), shipOver(grey, drawn));
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 0.6);
}

// The ship's effect pass leaves the stencil test off, comparing for equality and keeping the
// stencil where the test fails: switched on again, a reference that differs from the cleared
// stencil hides a draw and an equal one lets it through.
TEST_F(ModelPixelsTest, AfterAnEffectPassTheStencilTestComparesForEquality)
{
    effects_manager.loadResources();
    dvModel& ship = load("DEMOSHIP.3D");
    ship.setEffect(2, 1.0f, 0, nullptr, false, false, nullptr);
    ship.setEffectDuration(4.0f);
    struct Case {
        uint32_t reference;
        bool drawn;
    };
    const Case cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer | gpu::clear_stencil, 0xff000000, 1.0f, 0);
        place(0.0f, 20.0f);
        ship.draw(true, true, 0.0f, true, false);
        uint32_t enabled = 1;
        uint32_t function = 0;
        uint32_t onFail = 0;
        gfx->device->get_render_state(gpu::rs_stencilenable, &enabled);
        gfx->device->get_render_state(gpu::rs_stencilfunc, &function);
        gfx->device->get_render_state(gpu::rs_stencilfail, &onFail);
        EXPECT_EQ(enabled, 0u);
        EXPECT_EQ(function, static_cast<uint32_t>(gpu::cmp_equal));
        EXPECT_EQ(onFail, static_cast<uint32_t>(gpu::stencilop_keep));
        gfx->device->set_render_state(gpu::rs_stencilenable, 1);
        gfx->device->set_render_state(gpu::rs_stencilref, c.reference);
        // A white triangle over the top left corner, away from the ship.
        struct Corner {
            float x, y, z, rhw;
            uint32_t colour;
        };
        const Corner corner[3] = {{0, 0, 0.5f, 1, 0xffffffff}, {40, 0, 0.5f, 1, 0xffffffff}, {0, 40, 0.5f, 1, 0xffffffff}};
        gfx->setTexture(-1, 0);
        gfx->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg2);
        gfx->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
        gfx->setState(RS_CULLMODE, gpu::cull_none);
        gfx->setState(RS_ZENABLE, 0);
        gfx->setState(RS_ALPHABLENDENABLE, 0);
        gfx->drawUserPrimitives(corner, 1, sizeof corner[0], gpu::fvf_xyzrhw | gpu::fvf_diffuse, gpu::pt_trianglelist);
        gfx->device->set_render_state(gpu::rs_stencilenable, 0);
        gfx->endScene();
        const std::vector<uint32_t> pixels = gl->screen();
        EXPECT_EQ((pixels[static_cast<size_t>(5 * screen_w + 5)] & 0xffffff) == 0xffffff, c.drawn) << c.reference;
    }
    effects_manager.releaseResources();
}

// As the game's frame does: the scene goes into the 1024 x 768 virtual back buffer, which the
// flip puts on the screen and presents; the presented frame is read back from its dump.
TEST_F(ModelPixelsTest, TheShipDrawnIntoTheVirtualBackBufferIsPresented)
{
    dvModel& ship = load("DEMOSHIP.3D");
    const int backBuffer = gfx->createTexture(1024, 768, "Virtual Backbuffer", 0, TEX_RENDER_TARGET);
    ASSERT_GE(backBuffer, 0);
    gfx->setRenderTargetTexture(backBuffer, true);
    frame([&] {
        // Up and to the left, so that it projects around (128, 96) of the buffer, which the flip
        // shows at the same place on the smaller screen.
        place(0.0f, 40.0f);
        dvMatrix world;
        world.setTranslation(dvVector(-23.0f, 17.0f, 40.0f));
        gfx->setWorldMatrix(world);
        ship.draw(true, true, 0.0f, true, true);
    });
    gfx->flip(backBuffer, 0, 0);
    const std::string ppm = data.read("frame.ppm");
    const test_support::FramePixels shown = test_support::frame_pixels(ppm);
    ASSERT_EQ(shown.width, static_cast<size_t>(screen_w));
    const auto colour = [&](size_t x, size_t y) {
        const unsigned char* p = shown.at(x, y);
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };
    EXPECT_NE(colour(128, 96), model_pixels_clear & 0xffffff);
    EXPECT_NE(colour(128, 96), 0u);
    // Far from where it projects, the ship is not drawn.
    EXPECT_NE(colour(250, 186), colour(128, 96));
}

TEST_F(ModelPixelsTest, AfterADeviceResetModelsDrawTheSame)
{
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    ASSERT_NE(SkinEffect::instance()->program, nullptr);
    expectShipLit();
    expectTransporterCutsThePerson();
}

}  // namespace
