// The sky box draws its faces inside the "Skybox" pass of the program handed down to it, and by
// the fixed-function stages when none is handed down.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/sky_box.h"
#include "render/render_fixture.h"
#include "render/shader_program.h"
#include "support/effect_files.h"

namespace {

// The hook is a plain function pointer, so the lambda stored in it cannot capture the fixture and
// reads the program from here instead.
ShaderProgram* handed_sky_program = nullptr;

class SkyBoxProgramTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        // An ASSERT inside a helper returns only from that helper, so the wrapper is needed to
        // stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startFiles({{"shaders/skybox.fx", skyEffect}, {"shaders/handed.fx", handedEffect()}}));
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        program = std::make_unique<ShaderProgram>("handed.fx");
        ASSERT_NE(program->effect(), nullptr);
        ASSERT_EQ(program->effect()->technique(), "Other");
        // Drops the calls made while starting up, so that the tests see only those of the sky box.
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        // The hook goes back first, so that it cannot hand out the program destroyed below. The
        // program in turn is released before the base teardown.
        sky_program_hook = savedHook;
        handed_sky_program = nullptr;
        program.reset();
        DataRendererTest::TearDown();
    }

    // Whether every face is drawn while a pixel shader is bound.
    bool facesDrawnWithAShader() const
    {
        bool shader = false;
        int faces = 0;
        for (const std::string& call : allCalls()) {
            // Follows the latest binding in call order, so a "set_pixel_shader null" turns the
            // flag off again for the faces after it.
            if (call.rfind("set_pixel_shader", 0) == 0)
                shader = call == "set_pixel_shader shader";
            if (call.rfind("draw_indexed_primitive_up", 0) == 0) {
                if (!shader)
                    return false;
                ++faces;
            }
        }
        // The count matters too: a recording without faces would otherwise pass.
        return faces == sky_face_count;
    }

    // Position of the last recorded line that starts with the text; -1 when none.
    int lastIndexOf(const std::string& start) const
    {
        const std::vector<std::string>& all = allCalls();
        // The index runs one ahead of the element, since an unsigned value cannot go below zero to
        // end the loop.
        for (size_t i = all.size(); i > 0; --i) {
            if (all[i - 1].rfind(start, 0) == 0)
                return static_cast<int>(i - 1);
        }
        return -1;
    }

    // Another technique first, so that only the sky box's own choice selects "Skybox".
    std::string handedEffect() const
    {
        std::string other = skyEffect;
        // 17 is the length of "@technique Skybox", so the whole heading is replaced and the rest
        // of the effect stays as it was.
        other.replace(other.find("@technique Skybox"), 17, "@technique Other");
        return other + skyEffect;
    }

    const std::string skyEffect = test_support::demo_effect_file("skybox.fx");
    // Read while the fixture object is built, before a test body can change the hook.
    ShaderProgram* (*const savedHook)() = sky_program_hook;
    std::unique_ptr<ShaderProgram> program;
};

TEST_F(SkyBoxProgramTest, FacesAreDrawnInTheSkyboxPassOfTheProgramHandedDown)
{
    handed_sky_program = program.get();
    sky_program_hook = [] { return handed_sky_program; };
    dvSkyBox box(2000.0f, 0xFFFFFF);
    box.render();
    EXPECT_EQ(program->effect()->technique(), "Skybox");
    EXPECT_TRUE(facesDrawnWithAShader());
    // A missing unbind also fails here, as its index would be -1.
    EXPECT_GT(lastIndexOf("set_pixel_shader null"), lastIndexOf("draw_indexed_primitive_up"))
        << "the pass is ended after the faces";
}

TEST_F(SkyBoxProgramTest, WithoutAProgramHandedDownTheFacesUseTheFixedStages)
{
    struct Case {
        const char* label;
        ShaderProgram* (*hook)();
    };
    const Case cases[] = {
        {"no hook", nullptr},
        {"a hook that has no program yet", [] { return static_cast<ShaderProgram*>(nullptr); }},
    };
    for (const Case& c : cases) {
        sky_program_hook = c.hook;
        // Both cases expect an exact number of faces, so the calls of the case before must go.
        recorder()->clear_calls();
        dvSkyBox box(2000.0f, 0xFFFFFF);
        box.render();
        EXPECT_EQ(calls("draw_indexed_primitive_up").size(), static_cast<size_t>(sky_face_count)) << c.label;
        EXPECT_TRUE(calls("set_pixel_shader").empty()) << c.label;
    }
}

}  // namespace
