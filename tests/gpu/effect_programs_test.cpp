// Every technique of the demo effect files builds on the OpenGL device.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gpu/effect.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"

namespace {

using EffectProgramsTest = test_support::GlRendererTest;

TEST_F(EffectProgramsTest, EveryDemoEffectBuilds)
{
    for (const char* const name : test_support::demo_effect_names) {
        const std::string text = test_support::demo_effect_file(name);
        ASSERT_FALSE(text.empty()) << name;
        std::string errors;
        const auto effect = platform::gpu::Effect::create(gfx->device, text.c_str(), text.size(), &errors);
        EXPECT_NE(effect, nullptr) << name << ": " << errors;
    }
}

}  // namespace
