// Every technique of the demo effect files builds on the OpenGL device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/effect.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"

namespace {

using EffectProgramsTest = test_support::GlRendererTest;

TEST_F(EffectProgramsTest, EveryDemoEffectBuilds)
{
    std::vector<const char*> names(std::begin(test_support::demo_effect_names), std::end(test_support::demo_effect_names));
    names.push_back("DLight.fx");  // the models' glow of electricity is one of its techniques
    for (const char* const name : names) {
        const std::string text = test_support::demo_effect_file(name);
        ASSERT_FALSE(text.empty()) << name;
        std::string errors;
        const auto effect = platform::gpu::Effect::create(gfx->device, text.c_str(), text.size(), &errors);
        EXPECT_NE(effect, nullptr) << name << ": " << errors;
    }
}

}  // namespace
