// The mesh passes and the skinning effect on the recording device: what each sets up, which
// materials it draws, and the states it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "model/mesh.h"
#include "model/skin_effect.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/scene_light.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/image_files.h"
#include "support/temp_dir.h"
#include "tests/render/render_fixture.h"

namespace {

namespace gpu = platform::gpu;

// Stands for an effects-manager program being current; never dereferenced.
ShaderProgram* mesh_draw_some_program()
{
    // A static gives a non-null address that stays valid for the whole run, so no real
    // ShaderProgram has to be built for the hook to return.
    static char program;
    return reinterpret_cast<ShaderProgram*>(&program);
}

// Each test starts with an initialised SkinEffect, a three-bone mesh and an empty call record, so
// calls() reports what the test itself caused. SkinEffect, SceneLight, renderer and the shader
// manager's hook are shared with other tests, which is why TearDown puts them back.
class MeshDrawTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The files are written before the working directory moves to the temporary one and the
        // file layer starts, so the relative shader paths resolve there during init().
        data.write("shaders/skelanim.fx", test_support::demo_effect_file("skelanim.fx"));
        const std::vector<uint32_t> texels(16, 0xff808080u);
        for (const char* file : {"decay.png", "deathfx.png", "transportfx.png"})
            data.write(std::string("shaders/") + file, test_support::png_file(4, 4, texels));
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        ASSERT_TRUE(fsmgr_init());
        createRenderer();
        renderer = gfx.get();
        SkinEffect::instance()->init();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(SkinEffect::instance()->program, nullptr);
        ASSERT_NE(SkinEffect::instance()->program->effect(), nullptr);
        savedLight = *SceneLight::instance();
        makeMesh(3);
        // Drops the calls made by creating the renderer, the effect and the mesh; the exact call
        // lists compared below depend on it.
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        // The effect and the mesh give back their device objects while renderer still points at a
        // live Gfx, so both go before it is cleared and the base class tears down.
        SkinEffect::instance()->release();
        mesh.reset();
        // Restored here as well, because a test may stop before it reaches its own restore.
        shader_mgr_hooks.effects_current_program = savedHook;
        *SceneLight::instance() = savedLight;
        renderer = nullptr;
        RendererTest::TearDown();
        fsmgr_shutdown();
        workingDir.reset();
    }

    // A skinned mesh of `bones` bones, each skin matrix translated by its number plus one, and
    // three materials of which the middle one has no triangles.
    void makeMesh(int bones)
    {
        // A second call replaces the mesh, and the old one is destroyed while the renderer is
        // still set.
        mesh = std::make_unique<dvMesh>();
        mesh->skinned = 1;
        mesh->boneCount = bones;
        mesh->bones.resize(static_cast<size_t>(bones));
        // m[3][0] is the x translation. Counting from one keeps bone 0 apart from a matrix that
        // was left at zero: bone 2 holds 3.
        for (int b = 0; b < bones; ++b)
            mesh->bones[static_cast<size_t>(b)].skinMatrix.m[3][0] = static_cast<float>(b + 1);
        for (int m = 0; m < 3; ++m) {
            MeshMaterial material{};
            // Zero is a usable texture number, so the zero-initialised slots must be set to -1 for
            // "no texture".
            for (int32_t& texture : material.texture)
                texture = -1;
            mesh->materials.push_back(material);
            DrawRange range{};
            // The ranges start at indices 0, 6 and 12 of the 18 in the buffer. The middle one owns
            // indices 6 to 11 but declares no triangles, so a pass that goes by material must step
            // over them.
            range.firstIndex = 6 * m;
            range.triangleCount = m == 1 ? 0 : 2;
            range.vertexSpan = 4;
            mesh->drawRanges.push_back(range);
        }
        mesh->materialCount = 3;
        mesh->vertexBuffer = gfx->createVertexBuffer(4, GFXVERTEXNONE, gpu::usage_writeonly, 64);
        mesh->indexBuffer = gfx->createIndexBuffer(18);
        mesh->renderVertexCount = 4;
        // Covers all 18 indices, the middle material's six included, so it is larger than the four
        // triangles of the ranges together.
        mesh->triangleCount = 6;
    }

    // Points at the parameter's floats, or is null when the effect has no parameter of that name,
    // as boneMats[30] shows below.
    const float* effectValue(const char* name) const
    {
        return SkinEffect::instance()->program->effect()->value(name);
    }
    size_t draws() const { return calls("draw_indexed_primitive").size(); }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    std::unique_ptr<dvMesh> mesh;
    // Also copied at construction, so TearDown has a valid light to put back when SetUp stops at
    // an assertion.
    SceneLight savedLight = *SceneLight::instance();
    ShaderProgram* (*savedHook)() = shader_mgr_hooks.effects_current_program;
};

TEST(SkinAlphaReference, LevelTimesFactorTruncatedAndOutOfRangeGives255)
{
    // 0.5 x 255 is 127.5 and gives 127; 0.1 x 2048 is 204.8 and gives 204. 0.2 x 2048 is 409.6,
    // above 255, and -0.1 x 255 is below zero, so both give 255 rather than the nearer limit.
    const struct {
        float level;
        float factor;
        int reference;
    } cases[] = {{0.5f, 255.0f, 127}, {0.1f, 2048.0f, 204}, {0.2f, 2048.0f, 255}, {1.0f, 255.0f, 255},
        {0.0f, 255.0f, 0}, {-0.1f, 255.0f, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(skin_alpha_reference(c.level, c.factor), c.reference) << c.level << " x " << c.factor;
}

TEST_F(MeshDrawTest, TheDecaySetUpSetsEntropyAndTheAlphaTest)
{
    SkinEffect::instance()->beginDecay(*mesh, 0.5f);
    EXPECT_EQ(SkinEffect::instance()->program->effect()->technique(), "Entropy2_0");
    EXPECT_FLOAT_EQ(effectValue("entropy")[0], 4.0f);
    // 0.5 x 255 truncated. The last matching call is compared, so earlier writes to the same state
    // do not matter.
    EXPECT_EQ(calls("set_render_state 24").back(), "set_render_state 24 127");  // alpha reference
    EXPECT_EQ(calls("set_render_state 15").back(), "set_render_state 15 1");
    EXPECT_EQ(calls("set_sampler_state 2"),
        (std::vector<std::string>{"set_sampler_state 2 1 3", "set_sampler_state 2 2 3"}));
    SkinEffect::instance()->end();
}

TEST_F(MeshDrawTest, TheLightArrivesInTheMeshsSpaceWithAmbientRaised)
{
    // Length 5, so the normalised direction expected below is 0.6, 0.8, 0. Ambient is raised by
    // 0.1 and held at 1: 0.2 becomes 0.3, while 0.95 would become 1.05 and stops at 1.
    SceneLight::instance()->setDirection(dvVector(3.0f, 4.0f, 0.0f));
    SceneLight::instance()->ambient[0] = 0.95f;
    SceneLight::instance()->ambient[1] = 0.2f;
    SceneLight::instance()->ambient[2] = 0.2f;
    SkinEffect::instance()->beginLit(*mesh);
    const float* ambient = effectValue("ambient");
    EXPECT_FLOAT_EQ(ambient[0], 1.0f);
    EXPECT_FLOAT_EQ(ambient[1], 0.3f);
    EXPECT_FLOAT_EQ(ambient[2], 0.3f);
    EXPECT_FLOAT_EQ(ambient[3], 10.0f);
    // The world is the identity: the light's own direction.
    const float* light = effectValue("dlightPos");
    EXPECT_FLOAT_EQ(light[0], 0.6f);
    EXPECT_FLOAT_EQ(light[1], 0.8f);
    EXPECT_FLOAT_EQ(light[2], 0.0f);
    EXPECT_FLOAT_EQ(light[3], 1.0f);
    EXPECT_FLOAT_EQ(effectValue("specularPower")[0], 55.0f);
    SkinEffect::instance()->end();

    // Turned a quarter about z, the mesh sees the light turned the other way.
    dvMatrix world;
    world.rotateZ(90.0f);
    gfx->setWorldMatrix(world);
    SkinEffect::instance()->beginLit(*mesh);
    light = effectValue("dlightPos");
    EXPECT_NEAR(light[0] * light[0] + light[1] * light[1], 1.0f, 1e-5f);
    // A quarter turn either way makes x 0.8 or -0.8, at least 0.2 away from 0.6. The check proves
    // that the world matrix was applied without fixing the sense of the turn.
    EXPECT_GT(std::abs(light[0] - 0.6f), 0.1f);
    SkinEffect::instance()->end();
}

TEST_F(MeshDrawTest, BoneMatricesAreSetForTheMeshsBonesAndNeverPastThirty)
{
    SkinEffect::instance()->beginLit(*mesh);
    SkinEffect::instance()->end();
    // Matrices as stored: the translation row is the fourth register.
    EXPECT_FLOAT_EQ(effectValue("boneMats[2]")[12], 3.0f);
    // The mesh has bones 0 to 2, so the fourth matrix keeps its zeros.
    EXPECT_FLOAT_EQ(effectValue("boneMats[3]")[12], 0.0f);

    // Ten bones more than the effect has room for: bone 29 is still set, to 29 + 1, and the effect
    // has no thirty-first matrix to write.
    makeMesh(40);
    SkinEffect::instance()->beginLit(*mesh);
    SkinEffect::instance()->end();
    EXPECT_FLOAT_EQ(effectValue("boneMats[29]")[12], 30.0f);
    EXPECT_EQ(effectValue("boneMats[30]"), nullptr);
}

TEST_F(MeshDrawTest, SkinnedPassesDrawOnlyMaterialsWithTrianglesAndRestoreTheAlphaTest)
{
    struct Case {
        const char* pass;
        void (*draw)(dvMesh&);
        const char* reference;
    };
    // The lambdas capture nothing, so they convert to plain function pointers. A null reference
    // marks a pass that must leave the alpha reference alone.
    const Case cases[] = {
        {"lit", [](dvMesh& m) { m.drawSkinnedLit(); }, nullptr},
        {"transporter", [](dvMesh& m) { m.drawTransport(0.5f); }, "set_render_state 24 127"},
        {"decay", [](dvMesh& m) { m.drawDecay(0.1f); }, "set_render_state 24 204"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pass);
        recorder()->clear_calls();
        c.draw(*mesh);
        // The last two numbers are first index and triangle count: materials 0 and 2 at indices 0
        // and 12, with no draw at 6.
        EXPECT_EQ(calls("draw_indexed_primitive"), (std::vector<std::string>{
            "draw_indexed_primitive 4 0 0 4 0 2", "draw_indexed_primitive 4 0 0 4 12 2"}));
        const std::vector<std::string> references = calls("set_render_state 24");
        if (c.reference == nullptr) {
            EXPECT_TRUE(references.empty());
            continue;
        }
        // At least one write to set the reference and one to reset it. The value is searched for
        // anywhere in the list; the final write alone has a fixed place.
        ASSERT_GE(references.size(), 2u);
        EXPECT_NE(std::find(references.begin(), references.end(), c.reference), references.end());
        EXPECT_EQ(references.back(), "set_render_state 24 0");
        EXPECT_EQ(calls("set_render_state 15").back(), "set_render_state 15 0");
        EXPECT_EQ(calls("set_sampler_state 2").back(), "set_sampler_state 2 2 1");
    }
}

TEST_F(MeshDrawTest, PassesThatDoNotFitTheMeshDrawNothing)
{
    shader_mgr_hooks.effects_current_program = mesh_draw_some_program;
    mesh->drawSkinnedLit();  // an effect program is current
    // The hook goes back first, so that the passes below are refused for the mesh's own properties
    // and not for the current program.
    shader_mgr_hooks.effects_current_program = savedHook;
    mesh->skinned = 0;
    mesh->drawTransport(0.5f);
    mesh->drawDecay(0.5f);
    mesh->flags = 0x10;
    mesh->drawUnlit();
    EXPECT_EQ(draws(), 0u);
    // A refused pass must return before it touches any render state, not merely skip its draw.
    EXPECT_TRUE(calls("set_render_state").empty());
}

TEST_F(MeshDrawTest, TheUnlitPassDrawsTheWholeMeshWithoutCullingOrLighting)
{
    mesh->skinned = 0;
    gfx->setState(RS_CULLMODE, gpu::cull_ccw);
    mesh->drawUnlit();
    // One call with all six triangles from index 0, ignoring the per-material ranges and so
    // including the empty middle one.
    EXPECT_EQ(calls("draw_indexed_primitive"), (std::vector<std::string>{"draw_indexed_primitive 4 0 0 4 0 6"}));
    EXPECT_EQ(calls("set_render_state 22").back(), "set_render_state 22 1");
    // The renderer reports the caller's mode again although the last recorded device value is 1:
    // the restored mode is held by the renderer, and no device call for it has been made yet.
    EXPECT_EQ(gfx->getState(RS_CULLMODE), static_cast<int32_t>(gpu::cull_ccw));
}

}  // namespace
