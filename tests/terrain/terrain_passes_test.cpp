/*
 * Checks the terrain's drawing against a recording device, from the texture stage, blend and
 * sampler states of each pass type to the patch groups drawn and the far grid's vertices. A base
 * fixture creates the renderer and fills the states with marker values, so a test can tell a state
 * that was written from one left alone. Two fixtures build on it, one with small patch buffers and
 * hand-made groups, the other with the far grid over flat terrain cells. The terrain code works on
 * global state, so the fixtures set that state before a draw or update and put parts of it back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/gpu/recording_device.h"
#include "render/gfx_d3d.h"
#include "render/render_fixture.h"
#include "terrain/far_terrain.h"
#include "terrain/patch_buffers.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t passes_unset = 99;  // a value no pass writes: "left as it was"

class TerrainPassTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        // The shader set is one shared instance, so a capturing flag left by an earlier test would
        // change the states of types 3 and 10.
        TerrainShaderSet::instance()->capturing = 0;
    }

    void TearDown() override
    {
        // The far grid goes first, while the renderer that holds its vertex buffer is still set.
        // This also runs for the tests that created no grid.
        pte2FarGridRelease();
        TerrainShaderSet::instance()->capturing = 0;
        pte_current_type = nullptr;
        renderer = nullptr;
        RendererTest::TearDown();
    }

    // Reads the state from the recording device rather than from the renderer, so the tests see
    // what really reached the device.
    uint32_t stage(int s, uint32_t state) const
    {
        uint32_t value = 0;
        recorder()->get_texture_stage_state(static_cast<uint32_t>(s), state, &value);
        return value;
    }

    // Every state a pass may write set to a value none writes.
    void markStates()
    {
        for (int s = 0; s < 2; ++s) {
            for (uint32_t state : {gpu::tss_colorop, gpu::tss_colorarg1, gpu::tss_colorarg2, gpu::tss_alphaop,
                     gpu::tss_alphaarg1, gpu::tss_alphaarg2, gpu::tss_texcoordindex})
                gfx->setTextureStageState(s, static_cast<int>(state), passes_unset);
            // Addressing gets clamp instead of the marker, a real mode that differs from the wrap
            // the passes are expected to set.
            gfx->setSamplerState(s, gpu::samp_addressu, gpu::taddress_clamp);
            gfx->setSamplerState(s, gpu::samp_addressv, gpu::taddress_clamp);
        }
        for (int id : {RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_CULLMODE, RS_ZWRITEENABLE})
            gfx->setState(id, static_cast<int32_t>(passes_unset));
    }
};

// The states expected after one pte2SetPassStates call. A field holding passes_unset says that the
// pass must leave that state alone. The source blend has no field because it is the same for each
// type in the table.
struct PassCase {
    int type;
    bool capturing;
    uint32_t colour0[3];  // op, arg1, arg2
    uint32_t alpha0[3];
    uint32_t colour1[3];
    uint32_t alpha1[3];
    int32_t blend_enable;
    int32_t dest_blend;
    int32_t cull;
    int32_t z_write;
};

// Short names keep each row of the table on one line. U and UI are the same marker, unsigned for
// the stage states and signed for the render states that getState returns.
constexpr uint32_t U = passes_unset;
constexpr uint32_t T = gpu::ta_texture;
constexpr uint32_t D = gpu::ta_diffuse;
constexpr uint32_t C = gpu::ta_current;
constexpr uint32_t F = gpu::ta_tfactor;
constexpr uint32_t MOD = gpu::top_modulate;
constexpr uint32_t OFF = gpu::top_disable;
constexpr uint32_t SEL1 = gpu::top_selectarg1;
constexpr uint32_t SEL2 = gpu::top_selectarg2;
constexpr int32_t ONE = gpu::blend_one;
constexpr int32_t INV = gpu::blend_inv_src_alpha;
constexpr int32_t UI = static_cast<int32_t>(U);

// Type 9's alpha is SELECTARG1 of DIFFUSE: the far grid's fade needs it whatever came before.
const PassCase pass_cases[] = {
    {1, false, {MOD, T, D}, {MOD, T, D}, {OFF, U, U}, {OFF, U, U}, 1, ONE, gpu::cull_none, UI},
    {2, false, {MOD, T, D}, {MOD, T, D}, {OFF, U, U}, {OFF, U, U}, UI, ONE, UI, UI},
    {3, false, {MOD, T, D}, {SEL1, D, U}, {OFF, U, U}, {OFF, U, U}, 0, INV, UI, UI},
    {3, true, {SEL2, T, F}, {SEL1, D, U}, {OFF, U, U}, {OFF, U, U}, 1, INV, UI, UI},
    {4, false, {MOD, T, D}, {MOD, T, D}, {MOD, C, T}, {OFF, U, U}, UI, INV, UI, UI},
    {5, false, {SEL2, T, D}, {SEL1, T, U}, {MOD, C, T}, {OFF, C, D}, 1, INV, UI, UI},
    {6, false, {MOD, T, D}, {OFF, U, U}, {OFF, U, U}, {OFF, U, U}, UI, ONE, UI, UI},
    {7, false, {MOD, T, D}, {MOD, T, D}, {MOD, T, D}, {SEL1, C, U}, UI, ONE, UI, UI},
    {8, false, {MOD, T, D}, {MOD, T, D}, {MOD, T, D}, {OFF, U, U}, 1, ONE, UI, 0},
    {9, false, {MOD, T, D}, {SEL1, D, U}, {MOD, C, T}, {OFF, U, U}, UI, INV, UI, UI},
    {10, false, {MOD, T, D}, {MOD, T, D}, {OFF, U, U}, {OFF, U, U}, 0, INV, UI, UI},
    {10, true, {SEL2, T, F}, {MOD, T, D}, {OFF, U, U}, {OFF, U, U}, 1, INV, UI, UI},
    {11, false, {MOD, T, F}, {SEL1, T, U}, {OFF, U, U}, {OFF, U, U}, UI, INV, UI, UI},
};

TEST_F(TerrainPassTest, EachPassTypeSetsItsStagesAndBlendAndLeavesTheRest)
{
    for (const PassCase& c : pass_cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.capturing ? " capturing" : ""));
        // The markers are renewed for each case, otherwise a state written by the previous type
        // could pass for one that this type set.
        markStates();
        TerrainShaderSet::instance()->capturing = c.capturing ? 1 : 0;
        pte2SetPassStates(c.type);
        // Even k is a colour row and odd k an alpha row, two to a stage: k = 3 gives stage 3 / 2 =
        // 1 and alpha, which is alpha1.
        const uint32_t* const ops[4] = {c.colour0, c.alpha0, c.colour1, c.alpha1};
        for (int k = 0; k < 4; ++k) {
            const int s = k / 2;
            const bool alpha = k % 2 == 1;
            EXPECT_EQ(stage(s, alpha ? gpu::tss_alphaop : gpu::tss_colorop), ops[k][0]) << "op " << k;
            EXPECT_EQ(stage(s, alpha ? gpu::tss_alphaarg1 : gpu::tss_colorarg1), ops[k][1]) << "arg1 " << k;
            EXPECT_EQ(stage(s, alpha ? gpu::tss_alphaarg2 : gpu::tss_colorarg2), ops[k][2]) << "arg2 " << k;
        }
        EXPECT_EQ(gfx->getState(RS_ALPHABLENDENABLE), c.blend_enable);
        EXPECT_EQ(gfx->getState(RS_SRCBLEND), gpu::blend_src_alpha);
        EXPECT_EQ(gfx->getState(RS_DESTBLEND), c.dest_blend);
        EXPECT_EQ(gfx->getState(RS_CULLMODE), c.cull);
        EXPECT_EQ(gfx->getState(RS_ZWRITEENABLE), c.z_write);
        EXPECT_EQ(stage(0, gpu::tss_texcoordindex), 0u);
        EXPECT_EQ(stage(1, gpu::tss_texcoordindex), 1u);
    }
}

TEST_F(TerrainPassTest, TypesOutsideTheTableSetOnlyAddressingAndCoordinateSets)
{
    // The table runs from 1 to 11, so 0 and 12 are its nearest neighbours on either side, and -1
    // covers a negative type.
    for (int type : {0, 12, -1}) {
        SCOPED_TRACE(type);
        markStates();
        pte2SetPassStates(type);
        uint32_t address = 0;
        recorder()->get_sampler_state(1, gpu::samp_addressv, &address);
        EXPECT_EQ(address, gpu::taddress_wrap);
        EXPECT_EQ(stage(1, gpu::tss_texcoordindex), 1u);
        EXPECT_EQ(stage(0, gpu::tss_colorop), passes_unset);
        EXPECT_EQ(stage(1, gpu::tss_alphaop), passes_unset);
        EXPECT_EQ(gfx->getState(RS_DESTBLEND), UI);
        EXPECT_EQ(gfx->getState(RS_ALPHABLENDENABLE), UI);
    }
}

class TerrainPatchDrawTest : public TerrainPassTest {
protected:
    void SetUp() override
    {
        TerrainPassTest::SetUp();
        // The fixture owns the type that the global points at; the base TearDown clears the
        // pointer before the fixture goes.
        water_type = {};
        pte_current_type = &water_type;
        patch_vertex_buffer = gfx->createVertexBuffer(64, 7, gpu::usage_writeonly, sizeof(patch_vertex));
        patch_index_buffer = gfx->createIndexBuffer(96);
        patch_vertices_written = 64;
        // The groups are global, so each is emptied first; one left with triangles by another test
        // would add draws to the expected lists.
        for (patch_group& g : patch_base_groups)
            g = {-1, -1, 0, 0, 0, 0, 0};
        for (patch_group& g : patch_layer_groups)
            g = {-1, -1, 0, 0, 0, 0, 0};
        // Sea floor, a grass ground and the coast; one layer of ground 9 and one with no quads.
        patch_base_groups[0] = {0, -1, 3, 0, 4, 0, 0};
        // The fourth value is the first index and the fifth the triangle count. The groups follow
        // one another in the index buffer: 12 + 2 x 3 = 18 starts the coast, 18 + 6 x 3 = 36 the
        // first layer, and 36 + 8 x 3 = 60 the empty one.
        patch_base_groups[1] = {7, -1, 3, 12, 2, 0, 0};
        patch_base_groups[2] = {64, -1, 10, 18, 6, 0, 0};
        patch_layer_groups[0] = {9, 5, 5, 36, 8, 0, 0};
        patch_layer_groups[1] = {11, 5, 5, 60, 0, 0, 0};
        // Drops the calls made while setting up, so a test reads only its own.
        recorder()->clear_calls();
    }

    void TearDown() override
    {
        // The buffers must be released before the base TearDown takes the renderer down.
        gfx->releaseVertexBuffer(patch_vertex_buffer);
        gfx->releaseIndexBuffer(patch_index_buffer);
        patch_vertex_buffer = -1;
        patch_index_buffer = -1;
        TerrainPassTest::TearDown();
    }

    // (first index, triangles) of each draw.
    std::vector<std::string> drawn() const
    {
        std::vector<std::string> out;
        for (const std::string& line : calls("draw_indexed_primitive")) {
            // The two numbers are the last words of the recorded line, so the search goes
            // backwards: for a line ending in "12 2" it finds the space before 2, then the one
            // before 12, and keeps "12 2".
            const size_t last = line.rfind(' ');
            const size_t before = line.rfind(' ', last - 1);
            out.push_back(line.substr(before + 1));
        }
        return out;
    }

    pte_planet_type water_type{};
};

TEST_F(TerrainPatchDrawTest, EachKindDrawsItsGroupsWithQuads)
{
    struct Case {
        int kind;
        bool water;
        std::vector<std::string> draws;  // "first_index triangles"
    };
    // The sea floor group is drawn exactly once either way: by its own kind when the type has a
    // water map, otherwise with the base. The layer group without triangles makes no draw.
    const Case cases[] = {
        {pte_patches_sea_floor, true, {"0 4"}},
        {pte_patches_sea_floor, false, {}},
        {pte_patches_base, true, {"12 2", "18 6"}},
        {pte_patches_base, false, {"0 4", "12 2", "18 6"}},
        {pte_patches_layers, true, {"36 8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.water ? " with water" : ""));
        water_type.has_water_map = c.water ? 1 : 0;
        recorder()->clear_calls();
        pte2DrawPatches(c.kind);
        EXPECT_EQ(drawn(), c.draws);
    }
}

// The models leave their anisotropic filter on the samplers; the ground is read trilinear.
TEST_F(TerrainPatchDrawTest, EachKindReadsItsGroundTrilinearWhateverTheModelsLeft)
{
    // Without a water map the sea floor kind draws nothing, so its filters could not be checked.
    water_type.has_water_map = 1;
    for (const int kind : {pte_patches_sea_floor, pte_patches_base, pte_patches_layers}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Set again before each kind, since the kind before it has already left the samplers
        // linear.
        for (uint32_t sampler = 0; sampler < 2; ++sampler) {
            for (const uint32_t state : {gpu::samp_minfilter, gpu::samp_magfilter, gpu::samp_mipfilter})
                gfx->setSamplerState(static_cast<int>(sampler), static_cast<int>(state), gpu::texf_anisotropic);
        }
        pte2DrawPatches(kind);
        for (uint32_t sampler = 0; sampler < 2; ++sampler) {
            for (const uint32_t state : {gpu::samp_minfilter, gpu::samp_magfilter, gpu::samp_mipfilter}) {
                uint32_t value = 0;
                recorder()->get_sampler_state(sampler, state, &value);
                EXPECT_EQ(value, gpu::texf_linear) << "sampler " << sampler << " state " << state;
            }
        }
    }
}

TEST_F(TerrainPatchDrawTest, LayersBindTheTransitionMaskUnderTheirGround)
{
    // Real handles for the mask and for ground 9, the ground of the only layer group with
    // triangles.
    terrain.far_ground_texture = gfx->createTexture(8, 8, nullptr, 0, 0);
    terrain.ground_sets[9].texture = gfx->createTexture(8, 8, nullptr, 0, 0);
    pte2DrawPatches(pte_patches_layers);
    const std::vector<std::string>& all = allCalls();
    int textures_before_draw = 0;
    // Counts the textures bound before the first draw: the mask and the ground make at least two.
    for (const std::string& line : all) {
        if (line.rfind("set_texture", 0) == 0)
            ++textures_before_draw;
        if (line.rfind("draw_indexed_primitive", 0) == 0)
            break;
    }
    EXPECT_GE(textures_before_draw, 2);
    EXPECT_EQ(stage(0, gpu::tss_colorop), gpu::top_selectarg2);  // the layers' pass type 5
    gfx->releaseTexture(terrain.far_ground_texture);
    gfx->releaseTexture(terrain.ground_sets[9].texture);
    // The terrain is global, so the released handles are cleared for the tests that follow.
    terrain.far_ground_texture = 0;
    terrain.ground_sets[9].texture = 0;
}

class FarGridTest : public TerrainPassTest {
protected:
    void SetUp() override
    {
        TerrainPassTest::SetUp();
        // Flat cells at height 0 leave only the heights a test sets itself.
        for (auto& column : terrain_cells) {
            for (TerrainCell& cell : column)
                cell = {};
        }
        window_origin[0] = 0;
        window_origin[1] = 0;
        view_cell_u = 0;
        view_cell_v = 0;
        sky_light_colour = 0xFF405060;
        pte2FarGridCreate();
    }

    // Locks the whole grid and picks the vertex at i x side + j. It is copied before the unlock,
    // after which the locked pointer must not be used.
    patch_vertex vertex(int i, int j)
    {
        const auto* const v = static_cast<const patch_vertex*>(
            gfx->lockVertexBuffer(far_terrain.vertex_buffer, 0, pte_far_grid_vertices, 0, false));
        const patch_vertex copy = v[i * pte_far_grid_side + j];
        gfx->unlockVertexBuffer(far_terrain.vertex_buffer);
        return copy;
    }
};

TEST_F(FarGridTest, VerticesStandOnTheirCellsAndUnderWaterAt100Below)
{
    // Vertex (i, j) reads cell (8i - 128, -8j - 128) around origin (0, 0), wrapped.
    terrain_cells[pte_wrap_cell(8 * 16 - 128)][pte_wrap_cell(-8 * 16 - 128)].height = 1234.0f;
    terrain_cells[pte_wrap_cell(8 * 3 - 128)][pte_wrap_cell(-8 * 5 - 128)].height = -500.0f;
    pte2FarGridUpdate();
    // The grid lies 100 below the ground: 1234 - 100 = 1134. A height under 0 counts as 0, so -500
    // gives -100 and not -600.
    EXPECT_FLOAT_EQ(vertex(16, 16).position[1], 1134.0f);
    EXPECT_FLOAT_EQ(vertex(3, 5).position[1], -100.0f);
    // Vertices stand 8 cells or 6400 units apart, from -102400 to 102400, which puts vertex 16 at
    // 0.
    EXPECT_FLOAT_EQ(vertex(16, 16).position[0], 16 * 6400.0f - 102400.0f);
    EXPECT_FLOAT_EQ(vertex(16, 16).position[2], 16 * 6400.0f - 102400.0f);
}

TEST_F(FarGridTest, TheOuterRingFadesAndTheMapIsAddressedFromTheViewCell)
{
    view_cell_u = 13;  // 5 past its multiple of 8
    view_cell_v = 8;
    pte2FarGridUpdate();
    const struct {
        int i, j;
        uint32_t alpha;
    } rings[] = {{0, 5, 0}, {32, 5, 0}, {5, 0, 0}, {5, 32, 0}, {1, 1, 0xFF}, {16, 31, 0xFF}};
    for (const auto& r : rings) {
        const patch_vertex v = vertex(r.i, r.j);
        EXPECT_EQ(v.colour >> 24, r.alpha) << r.i << "," << r.j;
        EXPECT_EQ(v.colour & 0xFFFFFF, 0x405060u);
    }
    // 8 i + (8 - 13) texels from the view's texel: the 16th vertex lands 123 texels on.
    EXPECT_FLOAT_EQ(vertex(16, 0).uv0[0], 123.0f / 256.0f);
    EXPECT_FLOAT_EQ(vertex(32, 0).uv0[0], 251.0f / 256.0f);
    // The second coordinate runs backwards like the cells, -8 x 16 = -128, with no shift because
    // view cell 8 is a multiple of 8.
    EXPECT_FLOAT_EQ(vertex(0, 16).uv0[1], -128.0f / 256.0f);
    // The second set is twice the vertex's indices, (2 x 3, 2 x 4), and does not move with the
    // view cell.
    EXPECT_FLOAT_EQ(vertex(3, 4).uv1[0], 6.0f);
    EXPECT_FLOAT_EQ(vertex(3, 4).uv1[1], 8.0f);
}

TEST_F(FarGridTest, TheDrawCoversTheWholeGridWithItsDepthStatesPutBack)
{
    pte_full_load = 1;
    terrain.enabled = 1;
    gfx->setState(RS_ZENABLE, 1);
    pte2GroundDraw();
    const std::vector<std::string> draws = calls("draw_indexed_primitive");
    ASSERT_EQ(draws.size(), 1u);
    // 33 x 33 = 1089 vertices, first index 0, and 32 x 32 squares of two triangles = 2048.
    EXPECT_NE(draws[0].find(" 1089 0 2048"), std::string::npos) << draws[0];
    EXPECT_EQ(gfx->getState(RS_ZENABLE), 0);  // the far terrain's own setting, under the grid's push
    recorder()->clear_calls();
    // With the full load off, the same call must draw nothing, even though the terrain is still
    // enabled.
    pte_full_load = 0;
    pte2GroundDraw();
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());
}

}  // namespace
