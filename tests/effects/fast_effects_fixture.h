// A recording renderer in a data folder holding the demo effect files, with the effects manager's
// resources loaded on it, a fake effect clock and a seeded generator.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "effects/effects_manager.h"
#include "effects/fast_effects.h"
#include "platform/gpu/effect.h"
#include "platform/sys/effect_clock.h"
#include "render/render_fixture.h"
#include "render/shader_program.h"
#include "support/effect_files.h"

namespace effects_test {

class FastEffectsTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        for (const char* const name : test_support::demo_effect_names)
            data.write((std::string("shaders/") + name).c_str(), test_support::demo_effect_file(name));
        ASSERT_NO_FATAL_FAILURE(startFiles());
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        game_srand(1234);
        at(10000);
        effects_frame_time = -1;
        effects_manager.loadResources();
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        for (dvFastEffect* const effect : effects_manager.effects)
            delete effect;
        effects_manager.effects.clear();
        effects_manager.retiredEffects.clear();
        effects_manager.beams.clear();
        // The post pass carries the hyperjump and the flashes from one frame to the next.
        effects_manager.hyperjumpActive = false;
        effects_manager.hyperjump_was_active = false;
        effects_manager.hyperjump_flash_count = 0;
        effects_manager.white_flash = {};
        effects_manager.red_flash = {};
        effects_manager.releaseResources();
        effects_frame_time = -1;
        platform::effect_clock_real();
        DataRendererTest::TearDown();
    }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }

    // The value a program's parameter was last given.
    static float value(ShaderProgram* program, const char* name, int component = 0)
    {
        const float* const v = program->effect()->value(name);
        return v != nullptr ? v[component] : -12345.0f;
    }

    size_t draws() const { return calls("draw_indexed_primitive").size() + calls("draw_primitive").size(); }
};

}  // namespace effects_test
