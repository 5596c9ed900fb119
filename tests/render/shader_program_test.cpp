// Shader programs on the recording device: missing and broken sources, passes, the vertex-only
// form, rebuilding after a device reset; and the scene light.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "render/scene_light.h"
#include "render/shader_program.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Builds programs in both forms, a whole effect file or a vertex and a pixel entry from one file,
// and compares the objects, device state and log lines that result. SetUp writes the sources and
// starts the renderer, so each fixture test builds its programs on a working device. Tests that
// read the call record clear it first, which limits the checks to the step being tested. Programs
// register as they are constructed, and a device reset walks that order to rebuild them.
constexpr const char* program_test_effect = R"(@parameter tint 0
@technique Two
@vertex
void main() { gl_Position = vec4(0.0); }
@pixel
void main() { o_color = pc[0]; }
@vertex
void main() { gl_Position = vec4(1.0); }
@pixel
void main() { o_color = vec4(1.0); }
)";

// Built by pair() under the entry names vs_main and ps_main. Asking for another pixel entry in
// this same file is how one of the failing builds is made.
constexpr const char* program_test_source = R"(@vertex vs_main
@constant view_proj_matrix 0 4
void main() { gl_Position = vc[0]; }
@pixel ps_main
@constant dlightColor 0 1
void main() { o_color = pc[0]; }
)";

// Only a vertex entry: a pixel entry asked for would not be found.
constexpr const char* program_test_vertex_only = "@vertex vs_main\nvoid main() { gl_Position = vc[0]; }\n";

class ShaderProgramTest : public DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        // broken.fx is found but cannot be built, which ends the process. A file that is absent
        // altogether only costs a log line, so the two cases need separate sources.
        startFiles({{"shaders/two.fx", program_test_effect}, {"shaders/pair.vsh", program_test_source},
            {"shaders/vonly.vsh", program_test_vertex_only}, {"shaders/broken.fx", "@technique\n"}});
        startRenderer();
    }
    // Makes the form with separate entries and fixed compile targets. With pixel false, pixelEntry
    // is not looked up and may name something that does not exist.
    static std::unique_ptr<ShaderProgram> pair(const char* file, bool pixel = true, const char* pixelEntry = "ps_main")
    {
        return std::make_unique<ShaderProgram>("Test", file, "vs_main", "vs_2_0", pixel, pixelEntry, "ps_2_0");
    }
};

TEST_F(ShaderProgramTest, AMissingSourceIsOneLogLineAndAProgramWithoutObjects)
{
    LogWatch log;
    // A braced list is evaluated from left to right, so absent.vsh is logged before absent.fx, as
    // the last check expects.
    const std::unique_ptr<ShaderProgram> programs[] = {pair("absent.vsh"), std::make_unique<ShaderProgram>("absent.fx")};
    for (const auto& program : programs) {
        EXPECT_EQ(program->vertexShader(), nullptr);
        EXPECT_EQ(program->vertexConstants(), nullptr);
        EXPECT_EQ(program->effect(), nullptr);
        EXPECT_EQ(program->apply(0), 0);
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Shader absent.vsh not found!", "Shader absent.fx not found!"}));
}

using ShaderProgramDeathTest = ShaderProgramTest;

// Covers three causes of a failed build: a source that cannot be built, a pixel entry that is not
// in the file, and a device that refuses to create an object.
TEST_F(ShaderProgramDeathTest, AFailedBuildEndsTheProcessWithCode1)
{
    // This style runs the test binary again for each expected exit, so SetUp is repeated in the
    // child process and the parent carries on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShaderProgram("broken.fx"), testing::ExitedWithCode(1), "");
    EXPECT_EXIT(pair("pair.vsh", true, "ps_missing"), testing::ExitedWithCode(1), "");
    // The refusal is armed inside the statement so that it takes effect in the child, just before
    // the build. The same file builds normally elsewhere in these tests.
    EXPECT_EXIT(
        {
            recorder()->fail_next_create(gpu::err_invalid_call);
            pair("pair.vsh");
        },
        testing::ExitedWithCode(1), "");
}

TEST_F(ShaderProgramTest, PassZeroGivesTheCountAndALaterPassEndsTheOneBefore)
{
    ShaderProgram program("two.fx");
    ASSERT_NE(program.effect(), nullptr);
    recorder()->clear_calls();
    // Pass 0 returns how many passes there are, which a caller can use as its loop bound. Later
    // passes return -1, so their result must not be taken for a count.
    EXPECT_EQ(program.apply(0), 2);
    EXPECT_EQ(program.apply(1), -1);
    // One call for each pass: moving from pass 0 to pass 1 sets no null shader in between.
    EXPECT_EQ(calls("set_vertex_shader").size(), 2u);
    // Pass 1 is open now: ending the program ends it and leaves no shaders set.
    program.end();
    EXPECT_EQ(calls("set_vertex_shader").back(), "set_vertex_shader null");
    EXPECT_EQ(recorder()->state().vertex_shader, nullptr);
}

TEST_F(ShaderProgramTest, TheVertexPixelFormSetsBothShadersAndEndClearsOnlyThePixelShader)
{
    const auto program = pair("pair.vsh");
    ASSERT_NE(program->pixelShader(), nullptr);
    ASSERT_NE(program->pixelConstants(), nullptr);
    recorder()->clear_calls();
    // This form returns 0 even when it has set its shaders, the same value a program without
    // objects gives, so the result does not tell success from failure.
    EXPECT_EQ(program->apply(0), 0);
    EXPECT_NE(recorder()->state().vertex_shader, nullptr);
    EXPECT_NE(recorder()->state().pixel_shader, nullptr);
    program->setTechnique("Anything");  // no technique without an effect: nothing happens
    program->end();
    // The vertex shader stays set on the device after end(), unlike in the effect form, where it
    // is cleared.
    EXPECT_NE(recorder()->state().vertex_shader, nullptr);
    EXPECT_EQ(recorder()->state().pixel_shader, nullptr);
}

TEST_F(ShaderProgramTest, AVertexOnlyProgramNeverReadsThePixelEntry)
{
    // The pixel entry does not exist in the file: asking for it would be fatal.
    const auto program = pair("vonly.vsh", false, "no_such_entry");
    ASSERT_NE(program->vertexShader(), nullptr);
    EXPECT_EQ(program->pixelShader(), nullptr);
    EXPECT_EQ(program->pixelConstants(), nullptr);
    recorder()->clear_calls();
    program->apply(0);
    // Null is set explicitly, so a pixel shader left by an earlier program does not stay in use
    // with this one.
    EXPECT_EQ(calls("set_pixel_shader"), (std::vector<std::string>{"set_pixel_shader null"}));
    recorder()->clear_calls();
    program->end();
    // As there is no pixel shader to clear, ending the program makes no device calls at all.
    EXPECT_TRUE(allCalls().empty());
}

TEST_F(ShaderProgramTest, WithoutUsablePixelShadersOnlyTheVertexShaderIsBuilt)
{
    // Has to be off before the program is constructed, because the pixel half is left out at build
    // time. The source itself does contain ps_main.
    gfx->pixelShadersEnabled = false;
    const auto program = pair("pair.vsh");
    EXPECT_NE(program->vertexShader(), nullptr);
    EXPECT_EQ(program->pixelShader(), nullptr);
    program->apply(0);
    EXPECT_EQ(recorder()->state().pixel_shader, nullptr);
}

TEST_F(ShaderProgramTest, AResetRebuildsEveryProgramInRegistrationOrderKeepingItsDeclaration)
{
    const gpu::VertexElement position[] = {
        {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0}, gpu::decl_end()};
    // Programs with and without a source alternate, so a missing file must neither stop the
    // rebuild nor disturb its order.
    const auto first = pair("pair.vsh");
    const auto missing = std::make_unique<ShaderProgram>("gone.fx");
    const auto second = std::make_unique<ShaderProgram>("two.fx");
    const auto third = pair("lost.vsh");
    ASSERT_EQ(first->createVertexDeclaration(position), gpu::ok);
    gpu::VertexDeclaration* const declaration = first->vertexDeclaration();
    // Started after the programs are constructed, so the lines from their first failed builds are
    // not counted with those of the reset.
    LogWatch log;
    recorder()->clear_calls();
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    // The very same declaration object must survive the reset, while the shaders are created anew.
    EXPECT_EQ(first->vertexDeclaration(), declaration);
    EXPECT_NE(first->vertexShader(), nullptr);
    EXPECT_NE(first->pixelConstants(), nullptr);
    EXPECT_NE(second->effect(), nullptr);
    // Programs are rebuilt after the reset itself, the missing ones logged in registration order.
    EXPECT_LT(indexOf("reset"), indexOf("create_vertex_shader"));
    // Keeps just the lines that begin with "Shader ", since the reset may log other things as
    // well.
    std::vector<std::string> logged;
    for (const std::string& line : log.lines) {
        if (line.rfind("Shader ", 0) == 0)
            logged.push_back(line);
    }
    // The manager's programs registered first, when the device was made; none of their files is here.
    const std::vector<std::string> expected = {"Shader DLight.fx not found!", "Shader planet_2_0_hi.vsh not found!",
        "Shader planetCloud_2_0.vsh not found!", "Shader planetglow_2_0.vsh not found!", "Shader pos.vsh not found!",
        "Shader planetGlowFade_2_0.vsh not found!", "Shader blit.fx not found!", "Shader gone.fx not found!",
        "Shader lost.vsh not found!"};
    // The first and second programs leave no line because their files exist. gone.fx comes before
    // lost.vsh, as they were constructed in that order.
    EXPECT_EQ(logged, expected);
}

TEST(SceneLightTest, DirectionIsKeptAtUnitLength)
{
    SceneLight* const light = SceneLight::instance();
    EXPECT_EQ(light, scene_light);
    light->setDirection(dvVector(2.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(light->x, 1.0f);
    EXPECT_FLOAT_EQ(light->y, 0.0f);
    EXPECT_FLOAT_EQ(light->z, 0.0f);
    // A 3-4-5 triangle: dividing by the length 5 gives 0.6 and 0.8. w takes no part in the length
    // and is carried over unchanged as 0.5.
    dvVector tilted(0.0f, 3.0f, 4.0f);
    tilted.w = 0.5f;
    light->setDirection(tilted);
    EXPECT_FLOAT_EQ(light->y, 0.6f);
    EXPECT_FLOAT_EQ(light->z, 0.8f);
    EXPECT_FLOAT_EQ(light->w, 0.5f);
    // The light is shared by the whole process, so the direction goes back to the one that the
    // shader manager's fixture also restores.
    light->setDirection(dvVector(1.0f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace render_test
