/*
 * Checks the numbers that video setting texts turn into, first by calling the mapping functions
 * directly and then by applying a setting. The display test writes the text into the shared
 * configuration, applies it and reads the level back from the shader manager, so the recording
 * renderer and the configuration defaults have to be up first.
 */
#include <gtest/gtest.h>

#include "core/config_mgr.h"
#include "recording_renderer.h"
#include "render/shader_mgr.h"
#include "shell/graphics_start.h"

namespace {

TEST(VideoSettings, TextsMapToTheReceiversValues)
{
    struct Case {
        const char* setting;
        int filtering;
        int clouds;
        int reflection;
        int visibility;  // with 7 as the current value
    };
    const Case cases[] = {
        {"BILINEAR", 0, 2, 0, 7},
        {"TRILINEAR", 0, 2, 0, 7},
        {"ANISO NORMAL", 1, 2, 0, 7},
        {"trilinear", 2, 2, 0, 7},  // values are compared with their case
        {"LOW", 2, 0, 1, 16},
        {"MEDIUM", 2, 1, 2, 20},
        {"HIGH", 2, 2, 3, 24},
        {"MAX", 2, 2, 0, 25},
        {"MIN", 2, 2, 0, 12},
        {"ULTRA", 2, 2, 0, 7},
        {nullptr, 2, 2, 0, 7},
    };
    // Every text goes to all five functions, so a word that belongs to one shows the fallback of
    // the others: "LOW" gives 0 for clouds, but 2 for filtering, the same as an absent setting.
    for (const Case& c : cases) {
        const char* const name = c.setting != nullptr ? c.setting : "(absent)";
        EXPECT_EQ(texture_filtering_mode(c.setting), c.filtering) << name;
        EXPECT_EQ(cloud_quality(c.setting), c.clouds) << name;
        EXPECT_EQ(lighting_quality(c.setting), c.clouds) << name;
        EXPECT_EQ(water_reflection(c.setting), c.reflection) << name;
        EXPECT_EQ(terrain_visibility(c.setting, 7), c.visibility) << name;
    }
}

TEST(VideoSettings, GammaOffInAnyCaseIsOne)
{
    EXPECT_FLOAT_EQ(gamma_value("off"), 1.0f);
    EXPECT_FLOAT_EQ(gamma_value("OFF"), 1.0f);
    EXPECT_FLOAT_EQ(gamma_value("1.4"), 1.4f);
    EXPECT_FLOAT_EQ(gamma_value(nullptr), 1.0f);
}

class DisplaySettingsTest : public shell_test::RecordingRendererTest {
protected:
    void SetUp() override
    {
        RecordingRendererTest::SetUp();
        ASSERT_TRUE(config_mgr.setupDefaults());
    }
    void TearDown() override
    {
        // The level goes back to 2 and the effects are unloaded before the base class takes the
        // renderer apart.
        ShaderMgr::instance()->setQuality(2);
        ShaderMgr::instance()->unloadEffects();
        RecordingRendererTest::TearDown();
    }
};

TEST_F(DisplaySettingsTest, LightingQualityReachesTheShaderManager)
{
    for (const auto& [setting, level] : {std::pair{"LOW", 0}, std::pair{"MEDIUM", 1}, std::pair{"HIGH", 2}}) {
        config_mgr.setString("LightingQuality", setting);
        apply_display_settings(false);
        EXPECT_EQ(ShaderMgr::instance()->quality(), level) << setting;
    }
}

}  // namespace
