// The effects manager's effects on the OpenGL device with the demo effect files, read back by
// region: a shield tints its sphere by its strength, a white flash covers the screen and fades, a
// contrail lights its path, an explosion's flare rises and fades, a craft's blast kilometres off
// lights where the craft was, and the sun's flares dim as the sun is covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/random.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "effects/shield_effects.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/scene_light.h"
#include "render/gfx_d3d.h"
#include "render/texture_entry.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t effect_pixels_dark = 0xff101010;

int effect_pixels_channel(uint32_t argb, int shift)
{
    return static_cast<int>(argb >> shift & 0xff);
}

class EffectPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        test_support::copy_demo_effect_files(data);
        const std::vector<uint32_t> white(16 * 16, 0xffffffff);
        for (const char* name : {"decay.png", "white.png"})
            data.write(std::string("textures/") + name, test_support::png_file(16, 16, white));
        const std::string grey = test_support::dxt1_solid_block(0x8410);
        for (const char* name : {"blueshield.dds", "redshield.dds", "SunFlare.dds"})
            data.write(std::string("textures/") + name, test_support::dds_file(0x31545844, 4, 4, 1, 1, false, grey));
        fsmgr_shutdown();
        ASSERT_TRUE(fsmgr_init());
        savedLight = *SceneLight::instance();
        game_srand(77);
        platform::effect_clock_fake(50000);
        effects_frame_time = -1;
        effects_manager.loadResources();
        ASSERT_NE(effects_manager.screenProgram, nullptr);
    }

    void TearDown() override
    {
        effects_manager.releaseResources();
        effects_frame_time = -1;
        platform::effect_clock_real();
        // The light is shared with every later drawing.
        SceneLight::instance()->setDirection(savedLight);
        GlRendererTest::TearDown();
    }

    uint32_t centre(const std::vector<uint32_t>& pixels) const
    {
        return pixels[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)];
    }

    int green(const std::vector<uint32_t>& pixels, int x, int y) const
    {
        return effect_pixels_channel(pixels[static_cast<size_t>(y * screen_w + x)], 8);
    }

    // The blast at `time`, placed at `at` ahead of the view, drawn alone over the dark screen.
    void drawBlast(dvFastComplexExplosion& blast, float time, const dvVector& at)
    {
        blast.time = time;
        dvMatrix world;
        world.setTranslation(at);
        gfx->setWorldMatrix(world);
        blast.captureTransform();
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
        blast.render();
        gfx->endScene();
    }

    // A white laser trail whose emitter moved along the path, one update of dt each, drawn alone
    // over the dark screen from the origin looking down z.
    std::vector<uint32_t> drawLaserTrail(float thickness, float length, const std::vector<dvVector>& path, float dt)
    {
        dvFastLaserContrail trail(nullptr, nullptr, nullptr, nullptr);
        const int white = gfx->loadTexture("white.png", 0, 0, 0, 0);
        EXPECT_GE(white, 0);
        trail.beamTexture = white;
        trail.flareTexture = white;
        trail.laserThickness = thickness;
        trail.maxLength = length;
        gfx->setPerspective(60.0f, 0.5f, 1000.0f);
        gfx->identityView();
        for (const dvVector& at : path) {
            dvMatrix world;
            world.setTranslation(at);
            gfx->setWorldMatrix(world);
            trail.captureTransform();
            trail.update(dt);
        }
        gfx->setWorldMatrix(dvMatrix());
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
        trail.render();
        gfx->endScene();
        std::vector<uint32_t> pixels = screen();
        gfx->releaseTexture(white);
        return pixels;
    }

    dvVector savedLight;
};

TEST_F(EffectPixelsTest, AShieldTintsItsSphereBlueWhenStrongAndRedWhenWeak)
{
    struct Case {
        float strength;
        int tinted;  // the channel the sphere raises
        int other;
    };
    const Case cases[] = {{1.0f, 0, 16}, {0.0f, 16, 0}};
    for (const Case& c : cases) {
        dvFastShield shield(nullptr);
        beginSceneAhead(effect_pixels_dark);
        shield.captureTransform();
        shield.flash(dvVector(0.0f, 1.0f, 0.0f), dvVector(0.0f, 0.0f, 0.0f), c.strength);
        shield.update(0.5f);
        shield.render();
        gfx->endScene();
        const std::vector<uint32_t> pixels = screen();
        const uint32_t middle = centre(pixels);
        EXPECT_GT(effect_pixels_channel(middle, c.tinted), effect_pixels_channel(middle, c.other) + 40)
            << c.strength;
        EXPECT_EQ(pixels.front(), effect_pixels_dark) << "outside the sphere nothing changes";
        EXPECT_EQ(pixels.back(), effect_pixels_dark);
    }
}

TEST_F(EffectPixelsTest, AWhiteFlashCoversTheScreenThenFades)
{
    struct Case {
        uint64_t after_ms;
        int low, high;  // the red channel over the dark picture
    };
    // Opaque for the first half of its 6000 ms, then linear: a quarter left is half covered.
    const Case cases[] = {{0, 255, 255}, {2900, 255, 255}, {4500, 120, 145}, {6100, 16, 16}};
    for (const Case& c : cases) {
        platform::effect_clock_fake(50000);
        effects_frame_time = -1;
        effects_manager.startWhiteFlash(6000.0f);
        platform::effect_clock_fake(50000 + c.after_ms);
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
        effects_manager.postPass();
        gfx->endScene();
        const std::vector<uint32_t> pixels = screen();
        for (const uint32_t pixel : {pixels.front(), centre(pixels), pixels.back()}) {
            EXPECT_GE(effect_pixels_channel(pixel, 16), c.low) << c.after_ms;
            EXPECT_LE(effect_pixels_channel(pixel, 16), c.high) << c.after_ms;
        }
    }
}

// The data step's effect textures load as the effects ask for them: flat pictures, and the
// flip-books as volumes.
TEST_F(EffectPixelsTest, TheDemoEffectTexturesLoad)
{
    const std::filesystem::path textures = test_support::demo_data_dir() / "data" / "textures";
    if (!std::filesystem::exists(textures / "hjFlare.dds"))
        GTEST_SKIP() << "demo data not built";
    struct Case {
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {{"hspace.png", 0}, {"bolt.png", 0}, {"turretshot01.tga", TEX_NO_MIPMAPS},
        {"gunshot01.tga", TEX_NO_MIPMAPS}, {"lightning.dds", 0}, {"lightning.png", 0}, {"LightFX.png", 0},
        {"LightFX2.png", 0}, {"TCOffset.dds", 0}, {"SunFlare.dds", 0}, {"blueshield.dds", 0}, {"redshield.dds", 0},
        {"contrail05_flare.dds", 0}, {"shockwave01.dds", 0}, {"hjFlare.dds", TEX_VOLUME}, {"flare01.dds", TEX_VOLUME},
        {"flare02.dds", TEX_VOLUME}, {"explosion.dds", TEX_VOLUME | TEX_NO_MIPMAPS}, {"sparks01.dds", TEX_VOLUME},
        {"sparks02.dds", TEX_VOLUME}, {"fire01.dds", TEX_VOLUME}, {"fire04.dds", TEX_VOLUME},
        {"smoke_black.dds", TEX_VOLUME}, {"smoke_white.dds", TEX_VOLUME}};
    for (const Case& c : cases) {
        data.write(std::string("textures/") + c.name, test_support::read_file(textures / c.name));
        fsmgr_shutdown();
        ASSERT_TRUE(fsmgr_init());
        const int texture = gfx->loadTexture(c.name, 0, c.flags, 0, 0);
        ASSERT_GE(texture, 0) << c.name;
        const TextureEntry* const entry = gfx->textureEntry(texture);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_TRUE(entry->loaded) << c.name;
        gfx->releaseTexture(texture);
    }
}

// A trail laid left to right across the middle of the view lights the middle row along its path
// and nothing above or below it.
TEST_F(EffectPixelsTest, AContrailIsLitAlongItsPath)
{
    std::vector<dvVector> path;
    for (float x = -6.0f; x <= 6.0f; x += 0.5f)
        path.emplace_back(x, 0.0f, 20.0f);
    const std::vector<uint32_t> pixels = drawLaserTrail(0.4f, 100.0f, path, 0.02f);
    // x from -6 to 6 at 20 ahead spans columns 78 to 178.
    for (const int x : {85, 110, 128, 150})
        EXPECT_GT(green(pixels, x, screen_h / 2), 100) << x;
    for (const int y : {20, screen_h - 20})
        for (const int x : {85, 128, 150})
            EXPECT_EQ(green(pixels, x, y), 16) << x << "," << y;
}

// A missile's trail seen from its launcher runs straight away along the sight: the ribbon turns
// seen edge-on are left out (a software rasteriser can stall on such slivers), yet the trail still
// lights the middle of the view, and nothing at its sides.
TEST_F(EffectPixelsTest, AContrailRunningAlongTheSightLightsTheMiddle)
{
    std::vector<dvVector> path;
    for (float z = 4.0f; z <= 52.0f; z += 6.0f)
        path.emplace_back(0.0f, -0.6f + z * 0.06f, z);
    const std::vector<uint32_t> pixels = drawLaserTrail(1.3f, 80.0f, path, 0.1f);
    EXPECT_GT(green(pixels, screen_w / 2, screen_h / 2 - 8), 16);
    for (const int x : {10, screen_w - 10})
        EXPECT_EQ(green(pixels, x, screen_h / 2), 16) << x;
}

// An explosion's one flare burst plays a flip-book that brightens and then darkens: the middle
// of the screen is dark before the burst starts, brightest early in it, dim at its end, and
// dark again after it.
TEST_F(EffectPixelsTest, AnExplosionsFlareRisesThenFades)
{
    // Dim, white, grey and black, two slices each: a device without compressed volumes keeps
    // half of each edge.
    std::string slices;
    for (const uint16_t colour : {0x2104, 0xffff, 0x8410, 0x0000})
        slices += test_support::dxt1_solid_block(colour) + test_support::dxt1_solid_block(colour);
    data.write("textures/burst.dds", test_support::dds_file(0x31545844, 4, 4, 8, 1, false, slices));
    fsmgr_shutdown();
    ASSERT_TRUE(fsmgr_init());
    explosion_defs = read_explosion_defs("[explosions]\n:test\nburst.dds\n");
    dvFastComplexExplosion blast(false, nullptr, "test");
    explosion_defs.clear();
    ASSERT_EQ(blast.components.size(), 1u);
    ASSERT_EQ(blast.components[0].bursts.size(), 1u);
    const ExplosionBurst burst = blast.components[0].bursts[0];
    gfx->setPerspective(60.0f, 0.5f, 100.0f);
    gfx->identityView();
    const auto middleAt = [&](float progress) {
        drawBlast(blast, burst.start + progress * burst.duration,
            dvVector(-burst.offset.x, -burst.offset.y, 10.0f - burst.offset.z));
        return effect_pixels_channel(centre(screen()), 8);
    };
    const int before = middleAt(-0.1f);
    const int early = middleAt(0.375f);
    const int late = middleAt(0.875f);
    const int after = middleAt(1.1f);
    EXPECT_EQ(before, 16);
    EXPECT_GT(early, 150);
    EXPECT_LT(late, early / 2);
    EXPECT_EQ(after, 16);
}

// A craft about the raider's size destroyed 1 to 3 km ahead, seen at the cockpit's angular
// resolution (60 degrees over 768 rows): its blast, as the demo definitions and textures draw it,
// lights pixels round the place where the craft was from its first burst to its last, and none
// away from it. Each frame is drawn and read back on its own, so no moment of the blast is missed.
TEST_F(EffectPixelsTest, ACraftsBlastKilometresAheadLightsWhereItWas)
{
    const std::filesystem::path textures = test_support::demo_data_dir() / "data" / "textures";
    if (!std::filesystem::exists(textures / "explosion01.dds"))
        GTEST_SKIP() << "demo data not built";
    test_support::copy_demo_textures(data);
    fsmgr_shutdown();
    ASSERT_TRUE(fsmgr_init());
    explosion_defs =
        read_explosion_defs(test_support::read_file(test_support::demo_data_dir() / "data" / "specialfx.ini"));
    dvFastComplexExplosion blast(false, nullptr, "fighter.xpl");
    explosion_defs.clear();
    float first = 1e9f;
    float last = 0.0f;
    for (const ExplosionComponent& component : blast.components) {
        for (const ExplosionBurst& burst : component.bursts) {
            first = std::min(first, burst.start);
            last = std::max(last, burst.start + burst.duration);
        }
    }
    ASSERT_LT(first, last) << "the craft's blast has no bursts";
    EXPECT_GE(last - first, 1.5f) << "the blast is over before a player can see it";
    constexpr float cockpit_rows = 768.0f;
    constexpr float half_fov = 30.0f * 3.14159265f / 180.0f;
    const float fov = 2.0f * std::atan(std::tan(half_fov) * static_cast<float>(screen_h) / cockpit_rows);
    gfx->setPerspective(fov * 180.0f / 3.14159265f, 10.0f, 20000.0f);
    gfx->identityView();
    // Pixels brighter than the dark picture within `reach` of the middle, and anywhere else.
    const auto lit = [&](int reach) {
        const std::vector<uint32_t> pixels = screen();
        int near = 0;
        int away = 0;
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const bool bright = effect_pixels_channel(pixels[static_cast<size_t>(y * screen_w + x)], 16) > 60;
                const bool close = std::abs(x - screen_w / 2) <= reach && std::abs(y - screen_h / 2) <= reach;
                (close ? near : away) += bright ? 1 : 0;
            }
        }
        return std::pair{near, away};
    };
    constexpr int reach = 48;
    constexpr int least_lit = 40;
    for (const float distance : {1000.0f, 2000.0f, 3000.0f}) {
        for (float age = first + 0.05f; age < last - 0.1f; age += 0.1f) {
            drawBlast(blast, age, dvVector(0.0f, 0.0f, distance));
            const auto [near, away] = lit(reach);
            EXPECT_GE(near, least_lit) << distance << " m, " << age - first << " s into the blast";
            EXPECT_EQ(away, 0) << distance << " m, " << age - first << " s into the blast";
        }
    }
}

// The sun up and right of the view; its flares fall on the far side, down and left. The glow
// is drawn at the back, so a nearer depth over it hides it; the flares show as much as the last
// frame saw of the glow.
TEST_F(EffectPixelsTest, ASunFlareDimsAsAQuadCoversTheSun)
{
    SceneLight::instance()->setDirection(dvVector(0.25f, 0.2f, 1.0f));
    struct Case {
        int covered_rows;  // of the glow's upper rows hidden behind a nearer quad
        double low, high;  // flare light against the uncovered sun's
    };
    double uncovered = 0.0;
    // The glow's 48 rows start at row 39.
    const Case cases[] = {{0, 1.0, 1.0}, {63, 0.35, 0.65}, {screen_h / 2, 0.0, 0.0}};
    for (const Case& c : cases) {
        double flareLight = 0.0;
        // The query answers a frame later.
        for (int frame = 0; frame < 4; ++frame) {
            gfx->setPerspective(60.0f, 0.5f, 100.0f);
            gfx->beginScene();
            gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_dark, 1.0f, 0);
            const gpu::Rect cover{screen_w / 2, 0, screen_w, c.covered_rows};
            if (c.covered_rows > 0)
                gfx->device->clear(1, &cover, gpu::clear_zbuffer, 0, 0.5f, 0);
            effects_manager.drawSunFlares(dvMatrix());
            gfx->endScene();
            const std::vector<uint32_t> pixels = screen();
            flareLight = 0.0;
            for (int y = screen_h / 2; y < screen_h; ++y)
                for (int x = 0; x < screen_w / 2; ++x)
                    flareLight += effect_pixels_channel(pixels[static_cast<size_t>(y * screen_w + x)], 8) - 16;
        }
        if (c.covered_rows == 0) {
            uncovered = flareLight;
            ASSERT_GT(uncovered, 1000.0) << "the flares show";
        }
        EXPECT_GE(flareLight / uncovered, c.low - 0.02) << c.covered_rows;
        EXPECT_LE(flareLight / uncovered, c.high + 0.02) << c.covered_rows;
    }
}

}  // namespace
