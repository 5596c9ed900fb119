// The shader manager on the recording device: the shared transforms, the scene light's constants,
// texture filtering, the cloud layer's clock and the loading of effects and lookup textures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/file_layer.h"
#include "render/scene_light.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render_fixture.h"
#include "tools/data_writers/lookup_textures.h"

namespace render_test {
namespace {

// Drives the process-wide shader manager and reads back what it leaves in the recorded constants,
// sampler states and render states. SetUp writes short effect sources to the data folder, and
// start() then makes the renderer, so hooks and extra files have to be in place before that call.
// The manager and the scene light outlive each test, so SetUp clears the manager's loaded flag and
// TearDown puts back settings that tests alter. Time and effect loading are replaced by plain
// functions whose state lives in the variables below.
constexpr const char* mgr_test_effect = R"(@parameter dlightColor 0 vector
@parameter ambient 1 vector
@parameter specularPower 2 float
@technique T
@vertex
void main() { gl_Position = vec4(0.0); }
@pixel
void main() { o_color = pc[0]; }
)";

// The numbers after a constant's name are its first register and how many it takes. rim_color
// therefore fills pixel register 3, which the glow test reads back by that index.
constexpr const char* mgr_test_glow = R"(@vertex vs_main
@constant view_proj_matrix 0 4
void main() { gl_Position = vc[0]; }
@pixel ps_main
@constant rim_color 3 1
void main() { o_color = pc[3]; }
)";

// The matrix takes vertex registers 0 to 3 and cloudTime register 12. The cloud test reads these
// by number, so a changed layout here means changed indices there.
constexpr const char* mgr_test_cloud = R"(@vertex vs_main
@constant view_proj_matrix 0 4
@constant cloudTime 12 1
void main() { gl_Position = vc[0]; }
@pixel ps_main
@constant dlightColor 1 1
void main() { o_color = pc[1]; }
)";

uint32_t mgr_test_clock_ms = 0;

uint32_t mgr_test_clock()
{
    return mgr_test_clock_ms;
}

// Not cleared by the fixture: a test that installs the counting hook sets this to 0 first.
int mgr_test_effect_loads = 0;

void mgr_test_count_effect_load()
{
    ++mgr_test_effect_loads;
}

// Row-vector product a·b, as the shaders apply them: a first.
using Mat = std::array<std::array<float, 4>, 4>;
Mat mgr_product(const Mat& a, const Mat& b)
{
    // Must start at zero, because the inner loop only adds to it.
    Mat out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out[r][c] += a[r][k] * b[k][c];
    return out;
}

Mat mgr_of(const dvMatrix& m)
{
    Mat out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r][c] = m.m[r][c];
    return out;
}

// The block holds the matrix transposed, so element [r][c] is looked up at c * 4 + r. A
// translation's x, at [3][0], is thus expected at index 3 and not at 12.
void expect_transposed(const float block[16], const Mat& expected, const char* what)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(block[c * 4 + r], expected[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
}

// Leaves making the renderer to the test body, so that a test can first install a hook, watch the
// log or add files, or can choose the menu renderer instead.
class ShaderMgrTest : public DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        startFiles({{"shaders/blit.fx", mgr_test_effect}, {"shaders/DLight.fx", mgr_test_effect},
            {"shaders/planetCloud_2_0.vsh", mgr_test_cloud}, {"shaders/planetglow_2_0.vsh", mgr_test_glow}});
        // The manager outlives renderers: start as a fresh process would.
        ShaderMgr::instance()->loaded = false;
    }
    void TearDown() override
    {
        // Fetched from the singleton because the member of the same name is still null if a test
        // ended before setting it.
        ShaderMgr* const manager = ShaderMgr::instance();
        manager->floatHdr = false;
        manager->timerMs = platform::system_time_ms;
        manager->setTextureFiltering(0);
        // The hooks are global too: without this, the counting function would stay installed for
        // the tests that follow.
        shader_mgr_hooks.effects_load_resources = [] {};
        SceneLight::instance()->setDirection(dvVector(1.0f, 1.0f, 0.0f));
        DataRendererTest::TearDown();
    }
    // Builds the renderer from the files and hooks present at this moment, then keeps the manager
    // for the test body.
    void start()
    {
        startRenderer();
        manager = ShaderMgr::instance();
    }

    ShaderMgr* manager = nullptr;
};

TEST_F(ShaderMgrTest, TransformsAreTheTransposedProductsWorldFirst)
{
    start();
    dvMatrix world;
    // Rotations about different axes and unequal translations make the products depend on their
    // order, so swapping world and view would fail the comparison.
    world.rotateX(30.0f);
    world.setTranslation(dvVector(1.0f, 2.0f, 3.0f));
    dvMatrix view;
    view.rotateY(40.0f);
    view.setTranslation(dvVector(-5.0f, 0.5f, 7.0f));
    dvMatrix projection;
    // Shaped like a perspective projection: row 2 passes z on to w, and [3][3] is cleared so that
    // w takes nothing else.
    projection.m[0][0] = 2.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -0.5f;
    projection.m[3][3] = 0.0f;
    gfx->setWorldMatrix(world);
    gfx->setViewMatrix(view);
    gfx->setProjectionMatrix(projection);
    // A unit z axis picks out the third row of the view's rotation, so the expected light
    // direction can be read straight from V.
    SceneLight::instance()->setDirection(dvVector(0.0f, 0.0f, 1.0f));
    ShaderTransforms block{};
    manager->computeTransforms(&block);
    const Mat W = mgr_of(world), V = mgr_of(view), P = mgr_of(projection);
    expect_transposed(block.viewProj, mgr_product(mgr_product(W, V), P), "world x view x projection");
    expect_transposed(block.view, V, "view");
    expect_transposed(block.world, W, "world");
    // Despite its name, this member holds view times projection and not the projection alone.
    expect_transposed(block.proj, mgr_product(V, P), "view x projection");
    Mat normal = mgr_product(W, V);
    // Clears the translation but keeps [3][3], which is 1 for these matrices.
    normal[3] = {0.0f, 0.0f, 0.0f, normal[3][3]};
    expect_transposed(block.normal, normal, "world x view without translation");
    // (0, 0, 1) turned by the view's rotation alone, w 1.
    EXPECT_NEAR(block.lightDir[0], V[2][0], 1e-5f);
    EXPECT_NEAR(block.lightDir[1], V[2][1], 1e-5f);
    EXPECT_NEAR(block.lightDir[2], V[2][2], 1e-5f);
    EXPECT_EQ(block.lightDir[3], 1.0f);
}

TEST_F(ShaderMgrTest, TheDirectLightFadesWithTheLightsHeightAndIsRaisedWithoutFloatHdr)
{
    start();
    ShaderProgram program("DLight.fx");
    SceneLight* const light = SceneLight::instance();
    struct Case {
        float z;
        bool floatHdr;
        float colourScale;  // of the scene colour, also w
        float ambientScale;
    };
    // The heights span the fade: the direct light is off at -0.02, full at 0.08 and half at the
    // midpoint, 0.03. Without float HDR its scale is multiplied by 1.5, so 0.5 becomes 0.75, while
    // ambient is multiplied by 2.5 at each height.
    const Case cases[] = {
        {-0.02f, true, 0.0f, 1.0f}, {0.03f, true, 0.5f, 1.0f}, {0.08f, true, 1.0f, 1.0f},
        {-0.02f, false, 0.0f, 2.5f}, {0.03f, false, 0.75f, 2.5f}, {0.08f, false, 1.5f, 2.5f},
    };
    for (const Case& c : cases) {
        // x is worked out from z to give a vector of length 1, so the normalising in setDirection
        // leaves z as listed. For z 0.08, x is sqrt(1 - 0.0064), about 0.9968.
        light->setDirection(dvVector(std::sqrt(1.0f - c.z * c.z), 0.0f, c.z));
        manager->floatHdr = c.floatHdr;
        manager->beginProgram(&program, nullptr);
        // The effect keeps its parameter values after the program ends, so they can still be read
        // below.
        program.end();
        const float* const colour = program.effect()->value("dlightColor");
        const float* const ambient = program.effect()->value("ambient");
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(colour[i], light->colour[i] * c.colourScale, 1e-4f) << "z " << c.z << " hdr " << c.floatHdr;
            EXPECT_NEAR(ambient[i], light->ambient[i] * c.ambientScale, 1e-4f) << "z " << c.z;
        }
        // The fourth component carries the bare scale, without the light's colour.
        EXPECT_NEAR(colour[3], c.colourScale, 1e-4f);
        EXPECT_NEAR(ambient[3], c.ambientScale, 1e-4f);
        EXPECT_EQ(program.effect()->value("specularPower")[0], 55.0f);
    }
}

TEST_F(ShaderMgrTest, FilteringModesSetTheSamplerTable)
{
    start();
    struct Case {
        int mode;
        uint32_t deviceAnisotropy;
        uint32_t minFilter;
        uint32_t maxAnisotropy;  // 99: left as it was
    };
    // Mode 1 takes half of the device's limit, 16 giving 8, but at least 1. Mode 2 takes the whole
    // limit. Mode 3 also filters anisotropically but writes no limit, so the 99 set beforehand
    // survives.
    const Case cases[] = {
        {0, 16, gpu::texf_linear, 1},
        {1, 16, gpu::texf_anisotropic, 8},
        {1, 1, gpu::texf_anisotropic, 1},  // halving 1 would give 0
        {2, 16, gpu::texf_anisotropic, 16},
        {3, 16, gpu::texf_anisotropic, 99},
    };
    for (const Case& c : cases) {
        // Changed before the mode is set, so the case holds whether the limit is read when the
        // mode is chosen or when it is applied to the stage.
        recorder()->caps().max_anisotropy = c.deviceAnisotropy;
        recorder()->set_sampler_state(2, gpu::samp_maxanisotropy, 99);
        manager->setTextureFiltering(c.mode);
        manager->applyTextureFiltering(2);
        const auto& sampler = recorder()->state().sampler[2];
        EXPECT_EQ(sampler[gpu::samp_magfilter], gpu::texf_linear) << "mode " << c.mode;
        EXPECT_EQ(sampler[gpu::samp_minfilter], c.minFilter) << "mode " << c.mode;
        EXPECT_EQ(sampler[gpu::samp_mipfilter], gpu::texf_linear) << "mode " << c.mode;
        EXPECT_EQ(sampler[gpu::samp_maxanisotropy], c.maxAnisotropy) << "mode " << c.mode << " of " << c.deviceAnisotropy;
    }
}

TEST_F(ShaderMgrTest, TheCloudLayerTurnsHalfWayIn100Seconds)
{
    start();
    ASSERT_NE(cloud_program, nullptr);
    // Replaced after start() because the member pointer is null until then. TearDown puts the
    // system clock back.
    manager->timerMs = mgr_test_clock;
    // With all three matrices at identity, the registers show the cloud layer's own turn and
    // nothing else.
    gfx->setWorldMatrix(dvMatrix());
    gfx->setViewMatrix(dvMatrix());
    gfx->setProjectionMatrix(dvMatrix());
    // A reference, so the checks below see what each later begin call writes.
    const auto& vc = recorder()->state().vertex_constants;
    mgr_test_clock_ms = 0;
    manager->beginCloudProgram();
    EXPECT_EQ(vc[12][0], 0.0f);
    EXPECT_NEAR(vc[0][0], 1.0f, 1e-5f);
    // 100000 ms gives a cloudTime of 0.5, half of a full turn, so one whole turn takes 200
    // seconds.
    mgr_test_clock_ms = 100000;
    manager->beginCloudProgram();
    EXPECT_NEAR(vc[12][0], 0.5f, 1e-6f);
    // Turned 180 degrees about y: x and z reversed.
    EXPECT_NEAR(vc[0][0], -1.0f, 1e-5f);
    EXPECT_NEAR(vc[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(vc[2][2], -1.0f, 1e-5f);
    EXPECT_EQ(recorder()->state().textures[0], manager->cloudMap);
}

TEST_F(ShaderMgrTest, TheGlowAddsItsRimColourOnlyWithPixelShaders)
{
    start();
    manager->setRimColour(0.25f, 0.5f, 0.75f);
    // The run without pixel shaders has to come first: it expects register 3 to be still all zero,
    // and the other run fills it.
    for (const bool pixelShaders : {false, true}) {
        gfx->pixelShadersEnabled = pixelShaders;
        // A known blend pair, different from the glow's one and one, lets the checks after
        // endGlowProgram show that the earlier states come back.
        gfx->setState(RS_SRCBLEND, gpu::blend_src_alpha);
        gfx->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
        manager->beginGlowProgram();
        const auto rim = recorder()->state().pixel_constants[3];
        if (pixelShaders) {
            EXPECT_EQ(rim, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
            EXPECT_EQ(gfx->getState(RS_CULLMODE), static_cast<int32_t>(gpu::cull_ccw));
            EXPECT_EQ(gfx->getState(RS_SRCBLEND), static_cast<int32_t>(gpu::blend_one));
            EXPECT_EQ(gfx->getState(RS_DESTBLEND), static_cast<int32_t>(gpu::blend_one));
        } else {
            EXPECT_EQ(rim, (std::array<float, 4>{}));
            EXPECT_EQ(gfx->getState(RS_SRCBLEND), static_cast<int32_t>(gpu::blend_src_alpha));
        }
        manager->endGlowProgram();
        EXPECT_EQ(gfx->getState(RS_SRCBLEND), static_cast<int32_t>(gpu::blend_src_alpha));
        EXPECT_EQ(gfx->getState(RS_DESTBLEND), static_cast<int32_t>(gpu::blend_inv_src_alpha));
    }
}

TEST_F(ShaderMgrTest, MissingLookupTexturesAreLoggedAndTheRestStillLoads)
{
    // Installed before start(), which is where the effects' resources are loaded. The log watch
    // precedes it for the same reason.
    shader_mgr_hooks.effects_load_resources = mgr_test_count_effect_load;
    mgr_test_effect_loads = 0;
    LogWatch log;
    start();
    EXPECT_TRUE(log.has("Couldn't load Normalization ExtPlanetCloudMap.dds!\n"));
    EXPECT_TRUE(log.has("Couldn't load Normalization envmapSpec.png!\n"));
    ASSERT_NE(manager->blitProgram, nullptr);
    EXPECT_NE(manager->blitProgram->effect(), nullptr);
    EXPECT_EQ(mgr_test_effect_loads, 1);
    EXPECT_FALSE(log.has("Couldn't load Normalization Cube Map!\n")) << "the cube is read when first asked for";
    // This call is the first to ask for the cube. With no file for it, the result is null and the
    // message appears only now.
    EXPECT_EQ(manager->normalisationCube(), nullptr);
    EXPECT_TRUE(log.has("Couldn't load Normalization Cube Map!\n"));
}

// The main menu draws only blits: the scene's programs and the effects' resources wait until the
// game leaves it, and neither a quality change nor a device reset before then loads them.
TEST_F(ShaderMgrTest, TheScenesProgramsWaitUntilTheGameLeavesTheMenu)
{
    shader_mgr_hooks.effects_load_resources = mgr_test_count_effect_load;
    mgr_test_effect_loads = 0;
    startMenuRenderer();
    manager = ShaderMgr::instance();
    ASSERT_NE(manager->blitProgram, nullptr);
    EXPECT_NE(manager->blitProgram->effect(), nullptr);
    // Tries both events that could load the scene's programs too early; the pointer and the
    // counter must show that neither did.
    manager->setQuality(0);
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_EQ(manager->lightingEffect, nullptr);
    EXPECT_EQ(mgr_test_effect_loads, 0);

    manager->wantSceneEffects();
    ASSERT_NE(manager->lightingEffect, nullptr);
    EXPECT_NE(manager->lightingEffect->effect(), nullptr);
    EXPECT_NE(manager->blitProgram->effect(), nullptr);
    EXPECT_EQ(mgr_test_effect_loads, 1);
    ShaderProgram* const loaded = manager->lightingEffect;
    // A second request must change nothing: the program object stays the same and the counter
    // stays at 1.
    manager->wantSceneEffects();
    EXPECT_EQ(manager->lightingEffect, loaded);
    EXPECT_EQ(mgr_test_effect_loads, 1);
    // Quality lives in the manager and TearDown does not reset it, while the quality test expects
    // to start at 2.
    manager->setQuality(2);
}

TEST_F(ShaderMgrTest, QualityPicksTheCubeMapAndReloadsOnlyOnAChange)
{
    const std::vector<uint8_t> cube = normalizer_cube_dds(8);
    data.write("textures/normalizer_128.dds", std::string(cube.begin(), cube.end()));
    // The file layer finds a newly written file only once it has been started again.
    fsmgr_shutdown();
    ASSERT_TRUE(fsmgr_init());
    start();
    ASSERT_EQ(manager->quality(), 2);
    // Null although normalizer_128.dds exists, so quality 2 asks for a different file.
    EXPECT_EQ(manager->normalisationCube(), nullptr);
    ShaderProgram* const before = manager->lightingEffect;
    manager->setQuality(2);
    EXPECT_EQ(manager->lightingEffect, before);
    // A real change drops the earlier null result, and the cube is looked up again under the new
    // quality.
    manager->setQuality(0);
    ASSERT_NE(manager->normalisationCube(), nullptr);
    gpu::SurfaceDesc desc{};
    manager->normalisationCube()->level_desc(0, &desc);
    // Width 8 shows that the cube came from the file written above, whatever the number in its
    // name.
    EXPECT_EQ(desc.width, 8u);
    manager->setQuality(2);
}

}  // namespace
}  // namespace render_test
