// The region's weapon effects on the OpenGL device: a muzzle flash and a projectile's picture
// drawn where the eye sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "scene/region_effects.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/object_kit.h"

namespace gpu = platform::gpu;

namespace {

// Draws a region holding a gun with a muzzle flash and a projectile, then looks for bright pixels
// on a black frame. The flash sits left of the middle and the projectile right of it, so each half
// of the middle row answers for one effect. SetUp builds the pictures, model and objects once; the
// test switches each effect on or off through the region's pointers and draws a new frame for each
// combination.
constexpr uint32_t weapon_pixels_dark = 0xff000000;
constexpr int32_t projectile_motion = 0x40000;

// Adds the three colour channels and ignores alpha, so the range is 0 for black to 765 for white.
int weapon_pixels_brightness(uint32_t argb)
{
    return static_cast<int>((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff));
}

class WeaponEffectPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        const std::vector<uint32_t> white(8 * 8, 0xffffffff);
        // A kind 2 flash at age 0 shows the last numbered picture.
        data.write("textures/15.tga", test_support::tga_file(8, 8, white));
        data.write("textures/plasmaball.tga", test_support::tga_file(8, 8, white));
        // The pictures were written after the base SetUp, so the file layer is started again
        // before the drawing asks for them.
        fsmgr_shutdown();
        ASSERT_TRUE(fsmgr_init());

        kit.types({test_support::object_type("PLASMA.3D", 1)});
        auto model = test_support::model_node("PLASMA", {{TAG_SINGLEFRAME}});
        // The tag names the picture without an extension and in mixed case, while the file on disk
        // is plasmaball.tga.
        std::snprintf(model->tags->frameName, sizeof model->tags->frameName, "%s", "PlasmaBall");
        kit.group("PLASMA.3D", 1.0f, std::move(model));

        frame3d_identity(camera);
        view_origin = {};
        // The gun, left of the middle, and its flash facing the eye.
        frame3d_identity(gun.orient);
        // With y at 0 the object falls on the middle row, the only row that brightest() scans.
        gun.pos = {-2.0, 0.0, 10.0};
        flash.kind = muzzle_flash_record_kind;
        flash.visual_kind = 2;
        flash.size = 0.5f;
        flash.life_ms = muzzle_flash_life_ms;
        gun.aux_list = &flash;
        // The round, right of the middle.
        motion.flags = projectile_motion;
        round.motion_def = &motion;
        round.objdef_index = 0;
        round.pos = {2.0, 0.0, 10.0};
        round.radius = 0.5f;
        space.objects = &gun;
        space.statics = &round;
    }

    void TearDown() override
    {
        // The flash belongs to the fixture, so it is taken off the gun's list before the teardown
        // goes on.
        gun.aux_list = nullptr;
        GlRendererTest::TearDown();
    }

    std::vector<uint32_t> drawFrame()
    {
        gfx->setPerspective(60.0f, 0.5f, 100.0f);
        gfx->identityView();
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, weapon_pixels_dark, 1.0f, 0);
        draw_region_effects(&space, camera);
        gfx->endScene();
        return screen();
    }

    // The brightest pixel of the middle row between the columns.
    static int brightest(const std::vector<uint32_t>& pixels, int from, int to)
    {
        // Starting from 0 means an empty range reads as black; the column `to` is not included.
        int best = 0;
        for (int x = from; x < to; ++x)
            best = std::max(best, weapon_pixels_brightness(pixels[static_cast<size_t>(screen_h / 2 * screen_w + x)]));
        return best;
    }

    test_support::ObjectKit kit;
    objdef motion{};
    timed_effect flash;
    dynamic gun;
    dynamic round;
    region space;
};

TEST_F(WeaponEffectPixelsTest, AFlashAndAProjectilePictureShowWhereTheEyeSeesThem)
{
    struct Case {
        bool flash;
        bool round;
    };
    // Each effect is drawn alone, together with the other and not at all, so a bright spot in the
    // wrong half or one kept from an earlier frame fails.
    const Case cases[] = {{false, true}, {true, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        gun.aux_list = c.flash ? &flash : nullptr;
        space.statics = c.round ? &round : nullptr;
        const std::vector<uint32_t> pixels = drawFrame();
        // A sum above 600 needs an average above 200 per channel, which the cleared black cannot
        // reach.
        EXPECT_EQ(brightest(pixels, 0, screen_w / 2) > 600, c.flash) << c.flash << c.round;
        EXPECT_EQ(brightest(pixels, screen_w / 2, screen_w) > 600, c.round) << c.flash << c.round;
        EXPECT_EQ(pixels[5 * screen_w + 5], weapon_pixels_dark) << "the rest of the screen stays dark";
    }
}

}  // namespace
