/*
 * Tests the renderer's light table and how it is mirrored to the device. Lights are named by small
 * integer ids from createLight; setters and getters take such an id, and getters answer through
 * reference arguments. Tests therefore preload those arguments with values that differ from the
 * expected answer where a missing write should show. Some checks read the recorded device calls,
 * and the reset test reads the lights back from the device itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/gfx_d3d.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class LightTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        createRenderer();
    }
};

TEST_F(LightTest, IdsAreTheLowestFree)
{
    EXPECT_EQ(gfx->createLight(), 0);
    EXPECT_EQ(gfx->createLight(), 1);
    EXPECT_EQ(gfx->createLight(), 2);
    // Leaves a gap between 0 and 2, which the next create must fill with 1 instead of going on to
    // 3. Deleting also disables the light on the device.
    gfx->deleteLight(1);
    EXPECT_EQ(gfx->createLight(), 1);
    EXPECT_EQ(calls("set_light").size(), 0u);  // created lights are only enabled
    EXPECT_EQ(calls("light_enable"), (std::vector<std::string>{"light_enable 0 1", "light_enable 1 1",
        "light_enable 2 1", "light_enable 1 0", "light_enable 1 1"}));
}

TEST_F(LightTest, CountingEnabledLightsAndWalkingAllOfThem)
{
    for (int i = 0; i < 3; ++i)
        gfx->createLight();
    gfx->enableLight(1, false);
    EXPECT_EQ(gfx->enabledLightCount(), 2);
    // A disabled light leaves the count but not the walk: index 2 still finds id 2, and the
    // indices outside 0 to 2 give -1.
    EXPECT_EQ(gfx->lightAt(2), 2);
    EXPECT_EQ(gfx->lightAt(3), -1);
    EXPECT_EQ(gfx->lightAt(-1), -1);
    bool enabled = true;
    gfx->isLightEnabled(1, enabled);
    EXPECT_FALSE(enabled);
}

TEST_F(LightTest, NewLightDefaultsAndUnknownTypes)
{
    const int light = gfx->createLight();
    int type = 0;
    gfx->getLightType(light, type);
    EXPECT_EQ(type, LIGHT_DIRECTIONAL);
    dvVector direction;
    gfx->getLightDirection(light, direction);
    EXPECT_FLOAT_EQ(direction.x, 1.0f);
    // Each start value is the opposite of the default, so a getter that wrote nothing would fail.
    float a0 = 0, a1 = 1, a2 = 1;
    gfx->getLightAttenuation(light, a0, a1, a2);
    EXPECT_EQ((std::vector<float>{a0, a1, a2}), (std::vector<float>{1.0f, 0.0f, 0.0f}));

    recorder()->clear_calls();
    // Type 5 is not a known type: the light still reads as directional, yet it is sent to the
    // device once.
    gfx->setLightType(light, 5);
    gfx->getLightType(light, type);
    EXPECT_EQ(type, LIGHT_DIRECTIONAL);
    EXPECT_EQ(calls("set_light"), std::vector<std::string>{"set_light 0"});
    gfx->setLightType(light, LIGHT_SPOT);
    gfx->getLightType(light, type);
    EXPECT_EQ(type, LIGHT_SPOT);
}

TEST_F(LightTest, ColoursReadBackUnchanged)
{
    const int light = gfx->createLight();
    for (uint32_t byte = 0; byte < 256; ++byte) {
        // Each channel runs through all 256 values in its own order, so lossy rounding or swapped
        // channels show up. For byte 1 the colour is 0x01fe5b01.
        const uint32_t colour = byte << 24 | (255 - byte) << 16 | (byte ^ 0x5a) << 8 | byte;
        gfx->setLightDiffuse(light, colour);
        gfx->setLightSpecular(light, colour);
        gfx->setLightAmbient(light, colour);
        uint32_t diffuse = 0, specular = 0, ambient = 0;
        gfx->getLightDiffuse(light, diffuse);
        gfx->getLightSpecular(light, specular);
        gfx->getLightAmbient(light, ambient);
        ASSERT_EQ(diffuse, colour);
        ASSERT_EQ(specular, colour);
        ASSERT_EQ(ambient, colour);
    }
}

TEST_F(LightTest, UnknownIdsChangeNothing)
{
    gfx->createLight();
    recorder()->clear_calls();
    gfx->setLightRange(5, 10.0f);
    gfx->enableLight(5, true);
    gfx->deleteLight(5);
    EXPECT_TRUE(allCalls().empty());
    // The 42s must survive, since getters leave their arguments alone for an unknown id. As
    // enabled starts false, that check only shows that the light is not reported as on.
    int type = 42;
    uint32_t colour = 42;
    float range = 42.0f, inner = 42.0f, outer = 42.0f;
    dvVector position(4.0f, 2.0f, 0.0f);
    bool enabled = false;
    gfx->getLightType(5, type);
    gfx->getLightDiffuse(5, colour);
    gfx->getLightRange(5, range);
    gfx->getLightCone(5, inner, outer);
    gfx->getLightPosition(5, position);
    gfx->isLightEnabled(5, enabled);
    EXPECT_EQ(type, 42);
    EXPECT_EQ(colour, 42u);
    EXPECT_EQ(range, 42.0f);
    EXPECT_EQ(outer, 42.0f);
    EXPECT_EQ(position.x, 4.0f);
    EXPECT_FALSE(enabled);
}

TEST_F(LightTest, TheDeviceHasTheSameLightsAfterAReset)
{
    const int sun = gfx->createLight();
    const int lamp = gfx->createLight();
    gfx->setLightType(lamp, LIGHT_POINT);
    gfx->setLightPosition(lamp, dvVector(1.0f, 2.0f, 3.0f));
    gfx->setLightRange(lamp, 50.0f);
    gfx->setLightCone(sun, 0.25f, 0.5f);
    // Switched off before the reset, so the off state has to be carried over too, not just the
    // settings.
    gfx->enableLight(sun, false);
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    gpu::Light light{};
    bool on = true;
    gfx->device->get_light(static_cast<uint32_t>(lamp), &light);
    EXPECT_EQ(light.type, static_cast<uint32_t>(LIGHT_POINT));
    EXPECT_FLOAT_EQ(light.position.z, 3.0f);
    EXPECT_FLOAT_EQ(light.range, 50.0f);
    gfx->device->get_light(static_cast<uint32_t>(sun), &light);
    // The outer cone angle is the one stored in phi.
    EXPECT_FLOAT_EQ(light.phi, 0.5f);
    // The flag starts true and must become false for the sun, then true again for the lamp, so
    // each read has to write it.
    gfx->device->get_light_enable(static_cast<uint32_t>(sun), &on);
    EXPECT_FALSE(on);
    gfx->device->get_light_enable(static_cast<uint32_t>(lamp), &on);
    EXPECT_TRUE(on);
}

}  // namespace
}  // namespace render_test
