// A ringed planet from space on the OpenGL device: the globe covers its disc, the ring's bands
// the annulus around it, and the background shows everywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "hud/object_view_picture.h"
#include "platform/gpu/device_types.h"
#include "render/scene_light.h"
#include "render/shader_mgr.h"
#include "scene/planet_draw.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/ringed_planet.h"
#include "terrain/planet_sphere.h"
#include "terrain/terrain_frame.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t globe_background = 0xFF0000FF;
constexpr uint32_t globe_texture = 0xFF30C060;
// The target globe's ring is added on: it shows over black.
constexpr uint32_t globe_hud_background = 0xFF000000;

class PlanetPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        test_support::copy_demo_effect_files(data);
        // The file's content is a TGA under a .dds name. All four texels are alike, so filtering
        // cannot change the colour the tests look for.
        data.write("TERRA.dds", test_support::tga_file(2, 2, std::vector<uint32_t>(4, globe_texture)));
        // Read before the base SetUp, so a derived fixture has to set the flag in its constructor.
        if (cloud_picture_)
            data.write("Cloudsrgb.tga", test_support::tga_file(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF)));
        GlRendererTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure is
        // checked here before gfx is used.
        if (HasFatalFailure())
            return;
        sine_table_fill();
        palette = base_palette;
        config_mgr.setSettingTable(default_settings, default_setting_count);
        ShaderMgr::instance()->loadEffects();
        SceneLight* const light = SceneLight::instance();
        // The light is shared by the whole process. Its colour, ambient and direction are kept
        // here and put back by TearDown.
        std::copy(light->colour, light->colour + 3, saved_colour_);
        std::copy(light->ambient, light->ambient + 3, saved_ambient_);
        saved_direction_ = *light;
        light->setDirection(dvVector(0.0f, 0.0f, -1.0f));
        // All ambient: the surface shows its texture as it is.
        for (int i = 0; i < 3; ++i) {
            light->ambient[i] = 1.0f;
            light->colour[i] = 0.0f;
        }
        view_origin = {};
        // The clock starts each test at minute zero with a full minute left, so nothing drawn by
        // time varies with the tests run before.
        game_minute = 0;
        minute_ms_left = ms_per_game_minute;
        // The 60 degrees must agree with pixelsPerUnit(), which turns pixels back into world
        // units.
        gfx->setPerspective(60.0f, 100.0f, 100000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(dvMatrix());
    }

    // Textures, bitmaps and effects are released before the base TearDown, which comes last.
    void TearDown() override
    {
        planet_free();
        planet_texture_cache_reset();
        bitmap_free_all();
        ShaderMgr::instance()->unloadEffects();
        config_mgr.setSettingTable(nullptr, 0);
        SceneLight* const light = SceneLight::instance();
        std::copy(saved_colour_, saved_colour_ + 3, light->colour);
        std::copy(saved_ambient_, saved_ambient_ + 3, light->ambient);
        light->setDirection(saved_direction_);
        GlRendererTest::TearDown();
    }

    // Draws the planet alone over the blue background and reads the screen once the scene has
    // ended. Colour and depth are both cleared, so successive calls in one test do not affect each
    // other.
    std::vector<uint32_t> frame()
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, globe_background, 1.0f, 0);
        planet_draw(&planet_.body, 0, 1);
        gfx->endScene();
        return screen();
    }

    // Compares blue, green and red in turn and ignores alpha. A green of 0xC0 (192) passes from
    // 184 to 200. Bare background fails, its blue being 255 where the texture has 96.
    static void expectTextureAtCentre(const std::vector<uint32_t>& image)
    {
        const uint32_t centre = image[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)];
        for (const int shift : {0, 8, 16})
            EXPECT_NEAR(centre >> shift & 0xFF, globe_texture >> shift & 0xFF, 8) << "channel at bit " << shift;
    }

    // Pixels from the screen's centre per unit at a depth, at 60 degrees of view height.
    static float pixelsPerUnit(float depth = 10000.0f)
    {
        // Half the screen's height spans depth * tan(30) units. At 10000 that is about 5774 units,
        // so a ring reaching some 3000 units fits on the screen.
        return (screen_h / 2.0f) / (depth * std::tan(30.0f * 3.14159265f / 180.0f));
    }

    bool cloud_picture_ = false;
    float saved_colour_[3] = {};
    float saved_ambient_[3] = {};
    dvVector saved_direction_;
    // Ten radii ahead of an eye looking down +z: the ring faces the eye.
    test_support::RingedPlanet planet_{"TERRA", 1000.0f, 10000.0};
};

// Sorts each pixel by its distance from the centre, in world units at the planet's depth. The
// strips from 900 to 1600 and from 2900 to 3200 are left uncounted, so the exact edges of globe
// and ring do not decide the result.
TEST_F(PlanetPixelsTest, ARingedGlobeFillsItsDiscAndRingAndNothingElse)
{
    ASSERT_NE(ShaderMgr::instance()->planetProgram, nullptr);
    const std::vector<uint32_t> image = frame();
    const float scale = pixelsPerUnit();
    int disc = 0;
    int disc_drawn = 0;
    int ring = 0;
    int ring_lit = 0;
    int outside_lit = 0;
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            // The half pixel measures from pixel centres. A pixel a quarter of the screen's height
            // from the centre gives r of about 2887, which still counts as ring.
            const float r = std::hypot(x + 0.5f - screen_w / 2.0f, y + 0.5f - screen_h / 2.0f) / scale;
            const uint32_t pixel = image[static_cast<size_t>(y * screen_w + x)] & 0xFFFFFF;
            const bool lit = pixel != (globe_background & 0xFFFFFF);
            if (r < 900.0f) {
                ++disc;
                disc_drawn += lit ? 1 : 0;
            } else if (r > 1600.0f && r < 2900.0f) {
                ++ring;
                ring_lit += lit ? 1 : 0;
            } else if (r > 3200.0f) {
                outside_lit += lit ? 1 : 0;
            }
        }
    }
    // With no disc pixels at all, the equality below would hold without proving anything.
    ASSERT_GT(disc, 100);
    EXPECT_EQ(disc_drawn, disc) << "the planet covers its disc";
    // Up to a tenth of the annulus may show background, while the disc has to be covered
    // completely.
    EXPECT_GT(ring_lit, ring * 9 / 10) << "the ring's bands around it";
    EXPECT_EQ(outside_lit, 0) << "nothing beyond the ring";
}

// Lit all by ambient, the globe's centre is its texture's colour. The cloud picture goes on
// stage 1; without it that binding must not take the planet's texture off stage 0.
TEST_F(PlanetPixelsTest, TheGlobeShowsItsTexturesColourWithoutTheCloudPicture)
{
    ASSERT_LT(ShaderMgr::instance()->cloudTexture, 0);
    expectTextureAtCentre(frame());
}

// Both frames come from the same state, so they must match exactly in each pixel, alpha included.
TEST_F(PlanetPixelsTest, AfterADeviceResetTheGlobeDrawsTheSame)
{
    const std::vector<uint32_t> before = frame();
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    const std::vector<uint32_t> after = frame();
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i] ? 1 : 0;
    EXPECT_EQ(changed, 0u) << "the globe, its glow and ring as before the reset";
    // Two equally wrong frames would also match, so the colour is checked as well.
    expectTextureAtCentre(after);
}

class PlanetCloudPicturePixelsTest : public PlanetPixelsTest {
protected:
    // The constructor runs before SetUp, in time for the picture to be written with the other
    // files.
    PlanetCloudPicturePixelsTest() { cloud_picture_ = true; }
};

TEST_F(PlanetCloudPicturePixelsTest, TheGlobeShowsItsTexturesColourWithTheCloudPicture)
{
    // Shows that the picture was really loaded; otherwise this would only repeat the test without
    // it.
    ASSERT_GE(ShaderMgr::instance()->cloudTexture, 0);
    expectTextureAtCentre(frame());
}

TEST_F(PlanetPixelsTest, TheTargetGlobeShowsItsTextureAndItsRingOnlyWhenRinged)
{
    // A view turned by 30 degrees about its up axis, so the ring is not seen edge on.
    const float c = std::cos(30.0f * 3.14159265f / 180.0f);
    const float s = std::sin(30.0f * 3.14159265f / 180.0f);
    const frame3d view{{{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}}, {}, 0};
    // The globe, 1400 units in radius at 4000 ahead, looks 1500 in radius; only its ring reaches past 1600.
    const float scale = pixelsPerUnit(4000.0f);
    for (const bool ringed : {true, false}) {
        // Equal values make the planet unringed, and 300 gives it a ring. Each pass sets its own
        // value, so their order does not matter.
        planet_.item.value_b = ringed ? 300 : planet_.item.value_a;
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, globe_hud_background, 1.0f, 0);
        planet_globe_draw(view, &planet_.body);
        gfx->endScene();
        const std::vector<uint32_t> image = screen();
        expectTextureAtCentre(image);
        int beyond_globe = 0;
        for (int y = 0; y < screen_h; ++y) {
            for (int x = 0; x < screen_w; ++x) {
                const float r = std::hypot(x + 0.5f - screen_w / 2.0f, y + 0.5f - screen_h / 2.0f) / scale;
                const bool lit = (image[static_cast<size_t>(y * screen_w + x)] & 0xFFFFFF) != (globe_hud_background & 0xFFFFFF);
                // A sphere's outline looks wider than its radius: 1400 / sqrt(1 - 0.35 * 0.35) is
                // about 1495, with 0.35 being 1400 / 4000. The limit of 1600 leaves some room
                // beyond it.
                beyond_globe += r > 1600.0f && lit ? 1 : 0;
            }
        }
        if (ringed)
            EXPECT_GT(beyond_globe, 0) << "the ring shows around the globe";
        else
            EXPECT_EQ(beyond_globe, 0) << "nothing around an unringed globe";
    }
}

TEST_F(PlanetPixelsTest, TheTargetDisplaysGlobeStaysInsideItsRectangle)
{
    // A display in the lower left quarter of the screen; the main view looks elsewhere.
    const int left = 8;
    const int top = screen_h / 2;
    const int right = screen_w / 2 - 1;
    // The edges are inclusive: this leaves 8 rows free below the display, as left leaves 8 columns
    // beside it.
    const int bottom = screen_h - 9;
    dvMatrix elsewhere;
    // With the main view turned 90 degrees away, a globe drawn through it instead of through the
    // frame passed in would miss the display's centre.
    elsewhere.rotateWorldY(90.0f);
    gfx->setViewMatrix(elsewhere);
    frame3d ahead;
    frame3d_identity(ahead);
    gfx->beginScene();
    gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, globe_hud_background, 1.0f, 0);
    // Both horizontal edges come first, then both vertical ones.
    target_globe_picture(left, right, top, bottom, ahead, planet_.body);
    gfx->endScene();
    const std::vector<uint32_t> image = screen();
    int outside = 0;
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const bool lit = (image[static_cast<size_t>(y * screen_w + x)] & 0xFFFFFF) != (globe_hud_background & 0xFFFFFF);
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            outside += lit && !inside ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0) << "globe pixels outside the display";
    // An empty display would pass the check above, so the globe must also show at the rectangle's
    // own centre. expectTextureAtCentre() looks at the centre of the whole screen and does not
    // serve here.
    const uint32_t centre = image[static_cast<size_t>((top + bottom) / 2 * screen_w + (left + right) / 2)];
    for (const int shift : {0, 8, 16})
        EXPECT_NEAR(centre >> shift & 0xFF, globe_texture >> shift & 0xFF, 8) << "channel at bit " << shift;
}

}  // namespace
