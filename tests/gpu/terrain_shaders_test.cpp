// The terrain on the OpenGL device: every program builds from the data tree through the set's own
// creation, and the far terrain shows the window's colour map where the land mask has land and
// leaves the sea drawn before it where the mask has water.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/terrain_shader_reset.h"
#include "terrain/billboard_shaders.h"
#include "terrain/far_terrain.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_shader_set.h"

namespace {

// Builds the terrain, vegetation and sky programs on a real renderer and checks them in two ways:
// by their shader objects, and by pixels read back from frames. The base fixture copies the effect
// files listed here into the test's data directory before the renderer comes up, and releases the
// shared shader set before the renderer goes. The far terrain and sky fixtures build on it and
// fill the engine's globals that their draws depend on. Each of their frame helpers sets its
// inputs, clears to a telltale colour, draws one thing and reads the screen, so whatever the draw
// left alone still shows the clear colour.
constexpr const char* terrain_shader_files[] = {"pte4_fadeTerrain_2_0.vsh", "pte4_gpmesh.vsh", "pte4_fade_2_0.vsh",
    "pte4_fade_caustics_2_0.vsh", "pte4_fade_unlit_2_0.vsh", "pte4_fade_bump_2_0_hi.vsh", "pte4_fadeout_2_0.vsh",
    "pte4_TerrainBlend.fx", "sky.fx"};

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
        test_support::release_terrain_shader_set();
        GlRendererTest::TearDown();
    }
};

TEST_F(TerrainShadersTest, EveryTerrainProgramBuildsWithItsDeclaration)
{
    TerrainShaderSet* const set = TerrainShaderSet::instance();
    set->pte4CreateShaders();
    ASSERT_NE(set->fade_terrain, nullptr);
    EXPECT_NE(set->fade_terrain->vertexShader(), nullptr);
    // This program has a vertex shader only, so it is checked apart from the loop below, which
    // demands a pixel shader as well.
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
    // Also fails if both are still null, since two nulls compare equal.
    EXPECT_NE(set->blend_target_a, set->blend_target_b);

    // Each set-up chooses its program and leaves it current.
    set->pte4SetupGpmeshShader(1.0f);
    EXPECT_EQ(set->currentProgram(), set->gpmesh);
    set->pte4SetupCausticsShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_caustics);
    set->setUseBump(true);
    set->pte4SetupTerrainShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_bump);
    // Bump is still switched on here, so the expectation below also shows that unlit wins over
    // bump.
    set->unlit = 1;
    set->pte4SetupTerrainShader(0.001f);
    EXPECT_EQ(set->currentProgram(), set->fade_unlit);
    // The set is a singleton that outlives the test, so both switches go back to off.
    set->unlit = 0;
    set->setUseBump(false);
}

TEST_F(TerrainShadersTest, TheVegetationProgramsBuild)
{
    pte2CreateBillboardShader();
    pte2CreateGrassShader();
    for (const billboard_program* program : {&billboard_shader, &grass_shader}) {
        EXPECT_NE(program->shader, nullptr);
        EXPECT_NE(program->declaration, nullptr);
    }
    // These programs are globals outside the shader set, so they are released here while the
    // renderer still stands. The checks above are EXPECTs, not ASSERTs, so a failed one still
    // reaches this line.
    test_support::release_billboard_programs();
}

namespace gpu = platform::gpu;

// The two colours differ by at least 48 in each channel, far beyond the tolerance of
// far_pixels_near, so neither can pass for the other.
constexpr uint32_t far_pixels_sky = 0xFF0000FF;
constexpr uint32_t far_pixels_ground = 0xFF30A040;

class FarTerrainPixelsTest : public TerrainShadersTest {
protected:
    void SetUp() override
    {
        TerrainShadersTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // tested for before gfx is used.
        if (HasFatalFailure())
            return;
        TerrainShaderSet::instance()->pte4CreateShaders();
        planet_map_texture = gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        land_mask_texture = gfx->createTexture(256, 256, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column)
                cell = {};
        }
        for (auto& row : terrain_colour_map) {
            for (uint32_t& texel : row)
                texel = far_pixels_ground;
        }
        window_origin[0] = window_origin[1] = 0;
        view_cell_u = view_cell_v = 0;
        sky_light_colour = 0xFFFFFFFF;
        pte_full_load = 1;
        // From 5,000 units up, looking straight down: the grid fills the screen.
        dvMatrix eye;
        // The rows are the eye's axes in the world: right is +x, up on the screen is +z and the
        // view direction is -y. The fourth row puts the eye at its height, and the view matrix is
        // the inverse of this placement.
        eye.setRow0(dvVector(1.0f, 0.0f, 0.0f));
        eye.setRow1(dvVector(0.0f, 0.0f, 1.0f));
        eye.setRow2(dvVector(0.0f, -1.0f, 0.0f));
        eye.setTranslation(dvVector(0.0f, 5000.0f, 0.0f));
        dvMatrix view;
        view.inverse(eye);
        gfx->setPerspective(60.0f, 10.0f, 100000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(view);
    }

    void TearDown() override
    {
        pte2FarGridRelease();
        pte2FarTerrainRelease();
        pte_full_load = 0;
        gfx->releaseTexture(planet_map_texture);
        gfx->releaseTexture(land_mask_texture);
        TerrainShadersTest::TearDown();
    }

    // Draws one frame with the whole land mask set to the given value and returns the centre pixel
    // without its alpha, which is why callers mask their expected colours with 0xFFFFFF too.
    uint32_t centre(uint32_t land_mask)
    {
        for (auto& row : terrain_land_mask) {
            for (uint32_t& texel : row)
                texel = land_mask;
        }
        // The mask has just changed and the test draws twice in one fixture, so the terrain is
        // marked unbuilt before each draw.
        far_terrain.built = 0;
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, far_pixels_sky, 1.0f, 0);
        pte2GroundDraw();
        gfx->endScene();
        const std::vector<uint32_t> image = screen();
        return image[(screen_h / 2) * screen_w + screen_w / 2] & 0xFFFFFF;
    }
};

// Compares red, green and blue one by one, allowing 8 either way, and ignores alpha. Against
// 0x2864C8, 0x2864D0 passes with a blue difference of -8, while 0x2864D1 fails with -9. The
// channels become int before the subtraction so that a negative difference does not wrap.
bool far_pixels_near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d < -8 || d > 8)
            return false;
    }
    return true;
}

TEST_F(FarTerrainPixelsTest, LandShowsTheColourMapAndWaterLeavesWhatWasDrawnBefore)
{
    const uint32_t land = centre(0xFFFFFFFF);
    EXPECT_TRUE(far_pixels_near(land, far_pixels_ground & 0xFFFFFF)) << std::hex << land;
    // The sea is drawn before the far terrain; the far terrain must not cover it.
    const uint32_t water = centre(0x00000000);
    EXPECT_TRUE(far_pixels_near(water, far_pixels_sky & 0xFFFFFF)) << std::hex << water;
}

class SkyPixelsTest : public TerrainShadersTest {
protected:
    void SetUp() override
    {
        data.write("yale65.txt", "60000 0 -1.0\n");  // one bright star: 6 h round on the equator, overhead
        TerrainShadersTest::SetUp();
        if (HasFatalFailure())
            return;
        type_ = {};
        std::strcpy(type_.name, "EARTH");
        type_.has_fog_table = 1;
        // The global keeps a pointer into this fixture, so TearDown has to clear it before the
        // fixture is destroyed.
        pte_current_type = &type_;
        // A day of 1440 minutes makes local_time 720 noon and 0 midnight.
        terrain.day_length = 1440;
        view_height = 10.0f;
        sky_dome_init(32, 187500.0f);
        // Looking straight up from the dome's centre.
        dvMatrix eye;
        eye.setRow0(dvVector(1.0f, 0.0f, 0.0f));
        eye.setRow1(dvVector(0.0f, 0.0f, -1.0f));
        eye.setRow2(dvVector(0.0f, 1.0f, 0.0f));
        dvMatrix view;
        view.inverse(eye);
        gfx->setPerspective(60.0f, 10.0f, 400000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(view);
    }

    void TearDown() override
    {
        sky_dome_release();
        pte_current_type = nullptr;
        local_time = 0;
        TerrainShadersTest::TearDown();
    }

    std::vector<uint32_t> frame(int minutes, uint32_t fog, uint32_t sky)
    {
        // Even entries take the fog colour and odd ones the sky colour, the same pair through the
        // whole table, so the expected colour does not hang on which pair the time of day picks.
        // Each step writes two entries, so the count must be even.
        for (int i = 0; i < sky_lut_entries; i += 2) {
            sky_dome.lut[i] = fog;
            sky_dome.lut[i + 1] = sky;
        }
        local_time = minutes;
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFF00FF00, 1.0f, 0);
        sky_dome_draw();
        gfx->endScene();
        return screen();
    }

    pte_planet_type type_{};
};

TEST_F(SkyPixelsTest, AtNoonTheZenithHasTheSkyColourAtMidnightADarkDomeWithStars)
{
    ASSERT_EQ(sky_dome.built, 1);
    ASSERT_NE(sky_dome.program->effect(), nullptr);
    // Fog and sky share their blue but differ by 160 in red and 100 in green, so a zenith showing
    // the fog colour would fail.
    std::vector<uint32_t> image = frame(720, 0xFFC8C8C8, 0xFF2864C8);
    const uint32_t zenith = image[(screen_h / 2) * screen_w + screen_w / 2] & 0xFFFFFF;
    EXPECT_TRUE(far_pixels_near(zenith, 0x2864C8)) << std::hex << zenith;

    // No channel of the night colours exceeds 8, so a pure white pixel stands out clearly from the
    // dome behind it.
    image = frame(0, 0xFF080808, 0xFF000008);
    int bright = 0;
    int green = 0;
    for (uint32_t pixel : image) {
        bright += (pixel & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        // Pure green is the clear colour, so a single such pixel means a gap in the dome.
        green += (pixel & 0xFFFFFF) == 0x00FF00 ? 1 : 0;
    }
    EXPECT_EQ(green, 0) << "the dome covers the view";
    EXPECT_GE(bright, 1) << "the star shows as a point";
}

}  // namespace
