// The lights of the region scene: the local star by the time of day on a surface and fixed in
// space, and the four point lights of the near bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/region_table.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "objects/dynamic.h"
#include "render/scene_light.h"
#include "scene/body_lights.h"
#include "scene/region_light.h"
#include "tests/scene/scene_gfx.h"

namespace {

// The levels are fixed-point fractions with 65536 as full, and day and night add up to 65536 in
// each row. Light rises from minute 300 to 480 and falls from 1080 to 1260; the rows at 299 and
// 1261 check that the levels hold outside those ramps. Minute 390 is halfway up: (390 - 300) x
// 65536 / 180 = 32768, so diffuse is 127 (0x7F) and ambient is 63 - 15 = 48 (0x30).
TEST(StarLightTest, SurfaceLightFollowsTheTimeOfDay)
{
    struct Case {
        int minutes;
        int64_t day;
        int64_t night;
        uint32_t ambient;
        uint32_t diffuse;
        uint32_t specular;
    };
    // Grey levels: diffuse d = D x 255 / 65536, ambient a = 63 - N x 31 / 65536, the lowest bit
    // of each colour cleared.
    const Case cases[] = {
        {299, 0, 65536, 0xFF202020, 0xFF000000, 0x00000000},
        {300, 0, 65536, 0xFF202020, 0xFF000000, 0x00000000},
        {390, 32768, 32768, 0xFF303030, 0xFF7F7F7E, 0x007F7F7E},
        {480, 65536, 0, 0xFF3F3F3E, 0xFFFFFFFE, 0x00FFFFFE},
        {1080, 65536, 0, 0xFF3F3F3E, 0xFFFFFFFE, 0x00FFFFFE},
        {1260, 0, 65536, 0xFF202020, 0xFF000000, 0x00000000},
        {1261, 0, 65536, 0xFF202020, 0xFF000000, 0x00000000},
    };
    for (const Case& c : cases) {
        const star_light_levels levels = star_light_at(c.minutes);
        EXPECT_EQ(levels.day, c.day) << c.minutes;
        EXPECT_EQ(levels.night, c.night) << c.minutes;
        EXPECT_EQ(levels.specular, c.day) << c.minutes;
        const star_light_colours colours = surface_star_light(c.minutes);
        EXPECT_EQ(colours.ambient, c.ambient) << c.minutes;
        EXPECT_EQ(colours.diffuse, c.diffuse) << c.minutes;
        EXPECT_EQ(colours.specular, c.specular) << c.minutes;
    }
    // The float ambient starts from the full grey level 63, not from the 62 that is left in the
    // blue of the packed colour once its lowest bit is cleared.
    EXPECT_FLOAT_EQ(surface_star_light(720).scene_ambient[0], 63 * 2.01f / 255);
}

class RegionLightTest : public ::testing::Test {
protected:
    // The recorder is a member, so it is already installed when the light left by an earlier test
    // is released.
    void SetUp() override { release_region_light(); }
    // The light lives in a recorder that is about to go. Forgetting its number keeps the next test
    // from using an index into a list that no longer exists.
    void TearDown() override { region_light = -1; }

    scene_test::SceneGfx gfx;
};

TEST_F(RegionLightTest, SpaceLightShinesFromTheSun)
{
    region space;
    // The sun stands at +y, so the light has to travel along -y, while SceneLight keeps the
    // direction towards the sun, +y.
    sun_position = {0.0, 1.0, 0.0};
    ASSERT_TRUE(set_region_light(space));
    const scene_test::LightState& light = gfx.lights.at(static_cast<size_t>(region_light));
    EXPECT_EQ(light.type, 3);
    EXPECT_EQ(light.direction.y, -1.0f);
    EXPECT_EQ(light.ambient, 0xFF7F7F7Fu);
    EXPECT_EQ(light.diffuse, 0xFFFFFFFEu);
    EXPECT_EQ(light.specular, 0x00FFFFFFu);
    EXPECT_TRUE(light.enabled);
    EXPECT_FLOAT_EQ(SceneLight::instance()->y, 1.0f);
}

// Without a terrain planet a surface is lit as at noon.
TEST_F(RegionLightTest, SurfaceWithoutPlanetIsAtNoonAndNoSunLooksStraightOn)
{
    region surface;
    surface.surface_kind = 7;
    // A zero vector has no direction to negate, so the light is expected to fall back to +z.
    sun_position = {};
    ASSERT_TRUE(set_region_light(surface));
    const scene_test::LightState& light = gfx.lights.at(static_cast<size_t>(region_light));
    // The same colours as the full-day rows, minutes 480 to 1080, of the table above.
    EXPECT_EQ(light.diffuse, 0xFFFFFFFEu);
    EXPECT_EQ(light.ambient, 0xFF3F3F3Eu);
    EXPECT_EQ(light.direction.z, 1.0f);
}

TEST_F(RegionLightTest, NoLightWhenTheRendererCannotMakeOne)
{
    gfx.noLights = true;
    region space;
    EXPECT_FALSE(set_region_light(space));
    // After a failure the number must still be -1, or later code would take it for a light that
    // exists.
    EXPECT_EQ(region_light, -1);
}

class BodyLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slots are global and hold light numbers of the current recorder, with -1 for none
        // made yet. They are reset before and after each test, because the numbers mean nothing to
        // another recorder.
        for (int& light : body_lights)
            light = -1;
    }
    void TearDown() override { SetUp(); }

    // Takes a slot for a body at depth z and lights it there; the slot or -1.
    int light_body_at(float z)
    {
        const dvVector v(0.0f, 0.0f, z);
        // Choosing comes first and may refuse with -1, which is passed on without touching any
        // light.
        const int slot = choose_body_light_slot(v);
        if (slot >= 0)
            set_body_light(slot, body, v);
        return slot;
    }

    scene_test::SceneGfx gfx;
    dynamic body;
};

// The first four bodies fill slots 0 to 3 whatever their order of depth. With 400, 100, 300 and
// 200 lit, a body at 500 is refused, while one at 250 is nearer than the farthest, 400, and takes
// over its slot 0.
TEST_F(BodyLightTest, FourSlotsThenTheFarthestMovesToANearerBody)
{
    EXPECT_EQ(light_body_at(400.0f), 0);
    EXPECT_EQ(light_body_at(100.0f), 1);
    EXPECT_EQ(light_body_at(300.0f), 2);
    EXPECT_EQ(light_body_at(200.0f), 3);
    EXPECT_EQ(light_body_at(500.0f), -1) << "farther than every lit body";
    EXPECT_EQ(light_body_at(250.0f), 0) << "the light at 400 moves";
    EXPECT_EQ(gfx.lights.at(static_cast<size_t>(body_lights[0])).position.z, 250.0f);
    EXPECT_EQ(gfx.lights.at(static_cast<size_t>(body_lights[0])).type, 1);
    EXPECT_EQ(gfx.lights.at(static_cast<size_t>(body_lights[0])).diffuse, 0xFFFFFFFFu);

    // Switching off frees the slots but keeps the renderer's lights. Depth 900 would have been
    // refused before, now gets slot 0, and the count of created lights stays at four.
    body_lights_off();
    EXPECT_EQ(light_body_at(900.0f), 0) << "a switched-off light is free again";
    EXPECT_EQ(gfx.lights.size(), 4u);
}

}  // namespace
