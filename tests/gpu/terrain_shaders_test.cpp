// The terrain's programs on the OpenGL device: every one builds from the data tree through the
// set's own creation, with the shaders and declarations its draws need.
#include <gtest/gtest.h>

#include <string>

#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "terrain/billboard_shaders.h"
#include "terrain/terrain_shader_set.h"

namespace {

constexpr const char* terrain_shader_files[] = {"pte4_fadeTerrain_2_0.vsh", "pte4_gpmesh.vsh", "pte4_fade_2_0.vsh",
    "pte4_fade_caustics_2_0.vsh", "pte4_fade_unlit_2_0.vsh", "pte4_fade_bump_2_0_hi.vsh", "pte4_fadeout_2_0.vsh",
    "pte4_TerrainBlend.fx"};

class TerrainShadersTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        for (const char* name : terrain_shader_files)
            data.write(std::string("shaders/") + name, test_support::demo_effect_file(name));
        GlRendererTest::SetUp();
    }

    // The set outlives the renderer: its programs go with it.
    void TearDown() override
    {
        TerrainShaderSet* const set = TerrainShaderSet::instance();
        for (ShaderProgram** program : {&set->fade_terrain, &set->gpmesh, &set->fade, &set->fade_caustics,
                 &set->fade_unlit, &set->fade_bump, &set->fadeout, &set->blend_effect}) {
            delete *program;
            *program = nullptr;
        }
        set->current = nullptr;
        set->created = 0;
        GlRendererTest::TearDown();
    }
};

TEST_F(TerrainShadersTest, EveryTerrainProgramBuildsWithItsDeclaration)
{
    TerrainShaderSet* const set = TerrainShaderSet::instance();
    set->pte4CreateShaders();
    ASSERT_NE(set->fade_terrain, nullptr);
    EXPECT_NE(set->fade_terrain->vertexShader(), nullptr);
    EXPECT_EQ(set->fade_terrain->pixelShader(), nullptr);
    for (const ShaderProgram* program : {set->gpmesh, set->fade, set->fade_caustics, set->fade_unlit, set->fade_bump,
             set->fadeout}) {
        ASSERT_NE(program, nullptr);
        SCOPED_TRACE(program->fileName());
        EXPECT_NE(program->vertexShader(), nullptr);
        EXPECT_NE(program->pixelShader(), nullptr);
        EXPECT_NE(program->vertexDeclaration(), nullptr);
    }
    ASSERT_NE(set->blend_effect, nullptr);
    EXPECT_NE(set->blend_effect->effect(), nullptr);
    EXPECT_NE(set->blend_target_a, set->blend_target_b);

    // Each set-up chooses its program and leaves it current.
    set->pte4SetupGpmeshShader(1.0f);
    EXPECT_EQ(set->currentProgram(), set->gpmesh);
    set->pte4SetupCausticsShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_caustics);
    set->setUseBump(true);
    set->pte4SetupTerrainShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_bump);
    set->unlit = 1;
    set->pte4SetupTerrainShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_unlit);
    set->unlit = 0;
    set->setUseBump(false);
}

TEST_F(TerrainShadersTest, TheVegetationProgramsBuild)
{
    pte2CreateBillboardShader();
    pte2CreateGrassShader();
    for (billboard_program* program : {&billboard_shader, &grass_shader}) {
        EXPECT_NE(program->shader, nullptr);
        EXPECT_NE(program->declaration, nullptr);
        if (program->shader != nullptr)
            program->shader->release();
        if (program->declaration != nullptr)
            program->declaration->release();
        *program = {nullptr, nullptr};
    }
}

}  // namespace
