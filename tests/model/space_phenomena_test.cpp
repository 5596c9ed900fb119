// Space phenomena: the ring mesh by kind and clock, the layers and clock of a draw by view, the
// rings turned to face the viewer, and the device buffers let go and made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/shader_particles.h"
#include "model/draw_effects.h"
#include "model/space_phenomena.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// Milliseconds, set by hand. The clock hook is a plain function pointer, so the time it returns
// has to live outside the fixture.
uint32_t phenomenon_test_now = 0;

uint32_t phenomenon_test_clock()
{
    return phenomenon_test_now;
}

// Keeps world and view stacks and counts the ring draws.
class RingGfx : public mesh_test::WorldStackGfx {
public:
    int createDynamicIndexBuffer(int count) override { return createIndexBuffer(count); }
    // The copy on top takes the changes made by setViewMatrix, and popView brings back the matrix
    // below. The stack starts with one identity matrix, so back() is valid before the first push.
    void pushView() override { views.push_back(views.back()); }
    void popView() override { views.pop_back(); }
    void getViewMatrix(dvMatrix& out) const override { out = views.back(); }
    void setViewMatrix(const dvMatrix& m) override { views.back() = m; }
    void identityWorld() override { worlds.back() = dvMatrix(); }
    void drawIndexedFVF(int, int, int vertexCount, int, int, int triangles, int) override
    {
        // Checked inside the draw call: a ring draw has to submit the whole mesh, and one that
        // does not is still counted.
        EXPECT_EQ(vertexCount, phenomenon_vertex_count);
        EXPECT_EQ(triangles, phenomenon_triangles);
        ++draws;
    }

    std::vector<dvMatrix> views{dvMatrix()};
    int draws = 0;
};

class SpacePhenomenonTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before a phenomenon is constructed, because its first draw measures the time passed
        // since construction.
        phenomenon_test_now = 5000;
        model_effect_clock = phenomenon_test_clock;
    }
    void TearDown() override { model_effect_clock = saved_clock; }

    uint32_t (*saved_clock)() = model_effect_clock;
    RingGfx gfx;
    // Declared after gfx, so its destructor runs while gfx still exists.
    mesh_test::ScopedMeshRenderer installed{&gfx};
};

float ring_radius(const PhenomenonVertex& v)
{
    return std::hypot(v.x, v.y);
}

// The mesh is stored ring by ring. With 36 points to a ring, point 35 of ring 6 is vertex 6 * 36 +
// 35 = 251, the last one. The reference points into the caller's vector.
const PhenomenonVertex& ring_point(const std::vector<PhenomenonVertex>& mesh, int ring, int point)
{
    return mesh[static_cast<size_t>(ring * phenomenon_ring_points + point)];
}

std::vector<PhenomenonVertex> rings_of(int32_t kind, bool secondLayer, float clock)
{
    // Sized to the full mesh beforehand, because the generator writes through a bare pointer and
    // cannot grow the vector.
    std::vector<PhenomenonVertex> mesh(phenomenon_vertex_count);
    phenomenon_ring_vertices(kind, secondLayer, clock, mesh.data());
    return mesh;
}

TEST(PhenomenonRings, ABlackHoleNarrowsDownItsFunnel)
{
    struct Case {
        bool secondLayer;
        int ring;
        float radius;
        float z;
    };
    // Both layers narrow to a quarter of their mouth, 1500 to 375 and 2500 to 625, and end at the
    // same depth.
    const Case cases[] = {
        {false, 0, 1500.0f, 0.0f},
        {false, 6, 375.0f, -1200.0f},
        {true, 0, 2500.0f, 0.0f},
        {true, 6, 625.0f, -1200.0f},
    };
    for (const Case& c : cases) {
        const std::vector<PhenomenonVertex> mesh = rings_of(phenomenon_black_hole, c.secondLayer, 0.0f);
        for (const int point : {0, 9, 20, 35}) {
            EXPECT_NEAR(ring_radius(ring_point(mesh, c.ring, point)), c.radius, 0.01f) << c.ring << " " << point;
            EXPECT_FLOAT_EQ(ring_point(mesh, c.ring, point).z, c.z);
        }
    }
}

TEST(PhenomenonRings, RingOpacitiesAndTheClosingPoint)
{
    const std::vector<PhenomenonVertex> mesh = rings_of(phenomenon_black_hole, false, 0.0f);
    // One value fills the four bytes of a colour, so brightness and opacity change together. The
    // first and last rings are 0, which fades the mesh out at both ends.
    const uint32_t colours[phenomenon_rings] = {0, 0x8C8C8C8C, 0xF2F2F2F2, 0xE0E0E0E0, 0x8C8C8C8C, 0x59595959, 0};
    for (int ring = 0; ring < phenomenon_rings; ++ring) {
        EXPECT_EQ(ring_point(mesh, ring, 4).colour, colours[ring]) << ring;
        const PhenomenonVertex& first = ring_point(mesh, ring, 0);
        // Point 35 lies on point 0 but has u = 1 instead of 0. Without it the closing segment
        // would run the texture back from 34/35 to 0.
        const PhenomenonVertex& last = ring_point(mesh, ring, 35);
        EXPECT_FLOAT_EQ(last.x, first.x) << ring;
        EXPECT_FLOAT_EQ(last.y, first.y) << ring;
        EXPECT_FLOAT_EQ(last.u, 1.0f);
    }
}

TEST(PhenomenonRings, AWormholesLastRingTurnsAroundItsAxis)
{
    // The last of seven rings, index 6, sits at 6/7 of an offset of 4000, about 3428.6 from the
    // axis.
    const float off = 4000.0f * 6.0f / 7.0f;
    for (const float clock : {0.0f, 1.0f, 2.5f}) {
        const std::vector<PhenomenonVertex> mesh = rings_of(phenomenon_wormhole, false, clock);
        float cx[2] = {};
        float cy[2] = {};
        // Stops after the 35 distinct points: the closing point repeats point 0 and would pull the
        // mean towards it.
        for (int point = 0; point < 35; ++point) {
            cx[0] += ring_point(mesh, 0, point).x / 35.0f;
            cy[0] += ring_point(mesh, 0, point).y / 35.0f;
            cx[1] += ring_point(mesh, 6, point).x / 35.0f;
            cy[1] += ring_point(mesh, 6, point).y / 35.0f;
        }
        EXPECT_NEAR(std::hypot(cx[0], cy[0]), 0.0f, 0.5f) << clock;
        // The clock is added as radians to a starting angle of pi/7, so the last ring's centre
        // circles the axis while ring 0 stays on it.
        const float phase = std::numbers::pi_v<float> / 7.0f + clock;
        EXPECT_NEAR(cx[1], off * std::cos(phase), 0.5f) << clock;
        EXPECT_NEAR(cy[1], off * std::sin(phase), 0.5f) << clock;
        EXPECT_FLOAT_EQ(ring_point(mesh, 6, 0).z, 1200.0f);
    }
}

TEST(PhenomenonRings, TextureCoordinatesScrollWithTheClock)
{
    // A clock of 2 shifts the texture by 0.5. On the black hole the shift goes into v, from ring
    // to ring; on the flux field it goes into u, around the ring.
    const std::vector<PhenomenonVertex> hole = rings_of(phenomenon_black_hole, false, 2.0f);
    EXPECT_FLOAT_EQ(ring_point(hole, 3, 7).u, 7.0f / 35.0f);
    EXPECT_FLOAT_EQ(ring_point(hole, 3, 7).v, 3.0f / 7.0f + 0.5f);
    const std::vector<PhenomenonVertex> flux = rings_of(phenomenon_flux_field, false, 2.0f);
    EXPECT_FLOAT_EQ(ring_point(flux, 3, 7).u, 7.0f / 35.0f + 0.5f);
    EXPECT_FLOAT_EQ(ring_point(flux, 1, 0).z, -20.0f);
}

TEST(PhenomenonRings, TheIndicesJoinNeighbouringRingsAndNameOnlyRealVertices)
{
    std::vector<uint16_t> indices(phenomenon_index_count);
    phenomenon_ring_indices(indices.data());
    // Two triangles fill the cell between points 0 and 1 of the first ring and vertices 36 and 37,
    // the same points of the second.
    const uint16_t firstBand[6] = {0, 1, 37, 37, 36, 0};
    EXPECT_TRUE(std::equal(firstBand, firstBand + 6, indices.begin()));
    EXPECT_LT(*std::max_element(indices.begin(), indices.end()), phenomenon_vertex_count);
    // The drawn triangles reach the last ring.
    EXPECT_EQ(*std::max_element(indices.begin(), indices.begin() + phenomenon_triangles * 3), 251);
}

TEST_F(SpacePhenomenonTest, ABlackHoleDrawsOneLayerInTheMainViewAndTwoElsewhere)
{
    struct Case {
        int view;
        int draws;
        float clock;  // the other views add the time since the last draw twice
    };
    const Case cases[] = {{0, 2, 1.0f}, {1, 4, 2.0f}, {3, 4, 2.0f}};
    for (const Case& c : cases) {
        gfx.draws = 0;
        gfx.currentView = c.view;
        phenomenon_test_now = 5000;
        // The constructor notes 5000 and the draw sees 6000, one second later. A layer takes two
        // draws, so the second layer turns 2 draws into 4 and a clock of 1.0 into 2.0.
        SpacePhenomenon hole(phenomenon_black_hole);
        phenomenon_test_now = 6000;
        hole.draw(false);
        EXPECT_EQ(gfx.draws, c.draws) << c.view;
        EXPECT_FLOAT_EQ(hole.clock, c.clock) << c.view;
        EXPECT_EQ(hole.lastTime, 6000u);
    }
    gfx.currentView = 2;
    gfx.draws = 0;
    // The extra layer belongs to the black hole: a wormhole makes two draws outside the main view
    // as well.
    SpacePhenomenon wormhole(phenomenon_wormhole);
    wormhole.draw(false);
    EXPECT_EQ(gfx.draws, 2);
}

TEST_F(SpacePhenomenonTest, WormholesAndFluxFieldsFaceTheViewer)
{
    for (const int32_t kind : {phenomenon_wormhole, phenomenon_flux_field}) {
        dvMatrix placed;
        placed.rotateY(40.0f);
        placed.setTranslation(dvVector(10.0f, 20.0f, 30.0f));
        // One entry on each stack, so a push without its pop shows up in the sizes checked below.
        gfx.worlds = {placed};
        gfx.views = {dvMatrix()};
        SpacePhenomenon phenomenon(kind);
        phenomenon.draw(false);
        // The 40 degree turn is gone from the axes while the position is kept. The placement now
        // sits in the view matrix, which is why the world matrix below has no translation.
        EXPECT_FLOAT_EQ(phenomenon.viewMatrix.m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(phenomenon.viewMatrix.m[0][2], 0.0f);
        EXPECT_FLOAT_EQ(phenomenon.viewMatrix.m[2][2], 1.0f);
        EXPECT_FLOAT_EQ(phenomenon.viewMatrix.getTranslation().x, 10.0f);
        EXPECT_FLOAT_EQ(phenomenon.viewMatrix.getTranslation().z, 30.0f);
        EXPECT_FLOAT_EQ(phenomenon.worldMatrix.getTranslation().x, 0.0f);
        // The renderer's matrices are as they were.
        ASSERT_EQ(gfx.worlds.size(), 1u);
        ASSERT_EQ(gfx.views.size(), 1u);
        EXPECT_FLOAT_EQ(gfx.worlds[0].getTranslation().y, 20.0f);
    }
}

TEST_F(SpacePhenomenonTest, BuffersAreLetGoOnDeviceLossAndMadeAgain)
{
    SpacePhenomenon hole(phenomenon_black_hole);
    ASSERT_EQ(std::count(effects_manager.phenomena.begin(), effects_manager.phenomena.end(), &hole), 1);
    ASSERT_GE(hole.vertexBuffer, 0);
    ASSERT_GE(hole.indexBuffer, 0);
    // Three coordinates, a colour, u and v at four bytes each make 24.
    EXPECT_EQ(gfx.vertexBuffers.back().stride, 24);
    EXPECT_EQ(gfx.vertexBuffers.back().count, phenomenon_vertex_count);
    EXPECT_NE(gfx.vertexBuffers.back().usage & platform::gpu::usage_dynamic, 0u);
    EXPECT_EQ(gfx.indexBuffers.back().size(), static_cast<size_t>(phenomenon_index_count));
    // The manager reaches the phenomenon through the list it joined on construction. Both buffers
    // are released once and their handles become -1, so a stale handle cannot be drawn with or
    // released again.
    effects_manager.notifyPhenomenaLost();
    EXPECT_EQ(hole.vertexBuffer, -1);
    EXPECT_EQ(hole.indexBuffer, -1);
    EXPECT_EQ(gfx.vertexReleases, 1);
    EXPECT_EQ(gfx.indexReleases, 1);
    effects_manager.notifyPhenomenaReset();
    EXPECT_GE(hole.vertexBuffer, 0);
    // A draw also makes buffers that are missing.
    hole.releaseBuffers();
    gfx.draws = 0;
    hole.draw(false);
    EXPECT_GE(hole.indexBuffer, 0);
    EXPECT_EQ(gfx.draws, 2);
    // The textures: the black hole's funnel shows the second picture.
    EXPECT_EQ(gfx.loads[static_cast<size_t>(hole.firstTexture)].name, "blackhole.png");
    EXPECT_EQ(gfx.loads[static_cast<size_t>(hole.secondTexture)].name, "blackhole2.png");
}

// The black hole and the flux field make their particle spew at their first draw and keep it;
// the second layer of a black hole in another view makes none of its own.
TEST_F(SpacePhenomenonTest, BlackHolesAndFluxFieldsSpewParticlesFromTheirFirstDraw)
{
    struct Case {
        int32_t kind;
        int view;
        bool spews;
    };
    const Case cases[] = {{phenomenon_black_hole, 0, true}, {phenomenon_black_hole, 1, true},
        {phenomenon_wormhole, 0, false}, {phenomenon_flux_field, 0, true}};
    for (const Case& c : cases) {
        gfx.currentView = c.view;
        SpacePhenomenon phenomenon(c.kind);
        EXPECT_EQ(phenomenon.particleEffect, nullptr);
        phenomenon.draw(false);
        dvFastEffect* const made = phenomenon.particleEffect;
        EXPECT_EQ(made != nullptr, c.spews) << c.kind;
        if (c.kind == phenomenon_black_hole) {
            // The casts tell the two spews apart: a black hole and a flux field use different
            // effect classes.
            EXPECT_NE(dynamic_cast<dvFastBlackHoleSpew1*>(made), nullptr);
        } else if (c.kind == phenomenon_flux_field) {
            EXPECT_NE(dynamic_cast<dvFastBlackHoleSpew2*>(made), nullptr);
        }
        phenomenon.draw(false);
        EXPECT_EQ(phenomenon.particleEffect, made) << "kept from draw to draw";
    }
    gfx.currentView = 0;
}

TEST_F(SpacePhenomenonTest, ADestroyedPhenomenonLeavesTheList)
{
    const size_t before = effects_manager.phenomena.size();
    {
        SpacePhenomenon a(phenomenon_flux_field);
        SpacePhenomenon b(phenomenon_wormhole);
        EXPECT_EQ(effects_manager.phenomena.size(), before + 2);
    }
    // The list holds bare pointers to objects it does not own. An entry left behind would send the
    // next loss notification to a destroyed object.
    EXPECT_EQ(effects_manager.phenomena.size(), before);
    EXPECT_EQ(gfx.vertexReleases, 2);
}

}  // namespace
