/*
 * Checks when the drawing batches turn gathered vertices into draws, and with which vertices and
 * render states. A batch object writes vertices into a buffer shared by its vertex type and counts
 * them as pending. They are drawn when the object goes out of scope, on flush, when the primitive
 * or blend changes, or when the buffer fills. Many tests therefore put the batch in an inner block
 * and look at gfx.draws after it closes. The counters and the current bitmap are static, so the
 * tests rely on the fixture to reset them.
 */
#include <gtest/gtest.h>

#include "draw/bitmap_cache.h"
#include "draw/g2d_batch.h"
#include "fake_gfx.h"

namespace draw_test {
namespace {

namespace gpu = platform::gpu;

using BatchTest = DrawTest;

TEST_F(BatchTest, LinesDrawOneByOneWhileTrianglesShareADraw)
{
    {
        g2d_poly poly;
        poly.line(0, 0, 10, 0);
        poly.line(0, 1, 10, 1);
        poly.line(0, 2, 10, 2);
    }
    ASSERT_EQ(gfx.draws.size(), 3u);
    for (const Draw& d : gfx.draws) {
        EXPECT_EQ(d.primitiveType, gpu::pt_linelist);
        EXPECT_EQ(d.primitives, 1);
    }
    // Forgets the three line draws, so the triangles are counted on their own.
    gfx.draws.clear();
    {
        g2d_poly poly;
        poly.triangle(0, 0, 5, 0, 5, 5);
        poly.triangle(0, 0, 5, 5, 0, 5);
        poly.triangle(9, 9, 8, 8, 7, 7);
    }
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].primitiveType, gpu::pt_trianglelist);
    EXPECT_EQ(gfx.draws[0].primitives, 3);
    EXPECT_EQ(gfx.bufferUsage, 0x208u);
}

TEST_F(BatchTest, SwitchingPrimitiveOrBlendDrawsWhatIsPendingFirst)
{
    g2d_poly poly;
    poly.triangle(0, 0, 5, 0, 5, 5);
    poly.triangle(0, 0, 5, 5, 0, 5);
    poly.setBlend(blend_src_alpha, blend_one);  // already set: nothing is drawn
    EXPECT_TRUE(gfx.draws.empty());
    // A point cannot share a draw with triangles, so the two pending triangles go out first and
    // the point stays pending until the blend changes.
    poly.point(3, 3);
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].primitives, 2);
    EXPECT_EQ(gfx.draws[0].primitiveType, gpu::pt_trianglelist);
    poly.setBlend(blend_src_alpha, blend_inv_src_alpha);
    ASSERT_EQ(gfx.draws.size(), 2u);
    EXPECT_EQ(gfx.draws[1].primitiveType, gpu::pt_pointlist);
    EXPECT_EQ(gfx.draws[1].destBlend, blend_one) << "the point keeps the blend it was made under";
}

TEST_F(BatchTest, DrawsWithTheBatchStatesAndRestoresTheCache)
{
    // Values from before the batch, which must be back in the cache once it has drawn.
    gfx.setState(RS_SRCBLEND, 2);
    gfx.setState(RS_CULLMODE, 3);
    {
        g2d_poly poly;
        poly.setBlend(blend_src_alpha, blend_inv_src_alpha);
        poly.setDepthTest(true);
        poly.setColourValue(0x80112233);
        poly.setDepth(0.25f);
        poly.triangle(1, 2, 3, 4, 5, 6);
    }
    ASSERT_EQ(gfx.draws.size(), 1u);
    const Draw& d = gfx.draws[0];
    EXPECT_EQ(d.srcBlend, blend_src_alpha);
    EXPECT_EQ(d.destBlend, blend_inv_src_alpha);
    EXPECT_EQ(d.alphaBlend, 1);
    EXPECT_EQ(d.zEnable, 1);
    EXPECT_EQ(d.cull, gpu::cull_none);
    EXPECT_EQ(d.texture, -1);
    // The third corner arrives as exactly (5, 6): triangles do not get the half-pixel shift that
    // points and lines do.
    const GfxVertexT v = d.vertex<GfxVertexT>(2);
    EXPECT_EQ(v.x, 5.0f);
    EXPECT_EQ(v.y, 6.0f);
    EXPECT_EQ(v.z, 0.25f);
    EXPECT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.colour, 0x80112233u);
    EXPECT_EQ(gfx.getState(RS_SRCBLEND), 2);
    EXPECT_EQ(gfx.getState(RS_CULLMODE), 3);
    // One saved value left for each state means that every push made for the draw was matched by a
    // pop.
    for (int id = 0; id < render_state_count; ++id)
        EXPECT_EQ(gfx.stateEntry(id).saved.size(), 1u) << "state " << id << " left pushed";
}

TEST_F(BatchTest, PointsAndLinesSitOnPixelCentres)
{
    {
        g2d_poly poly;
        poly.point(10, 20);
    }
    ASSERT_EQ(gfx.draws.size(), 1u);
    // Half a pixel is taken off each coordinate: 10 becomes 9.5 and 20 becomes 19.5.
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).x, 9.5f);
    EXPECT_EQ(gfx.draws[0].vertex<GfxVertexT>(0).y, 19.5f);
}

TEST_F(BatchTest, TheVertexThatReaches1020DrawsAllAndTheNextStartsTheBuffer)
{
    g2d_poly poly;
    // Stops one short of the limit, so all 1019 points stay pending. The remainder keeps x between
    // 0 and 999, on the screen.
    for (int i = 0; i < 1019; ++i)
        poly.point(i % 1000, 5);
    EXPECT_TRUE(gfx.draws.empty());
    EXPECT_EQ(g2d_batch_t::pendingCount, 1019);
    poly.point(7, 7);
    ASSERT_EQ(gfx.draws.size(), 1u);
    // The 1020th point draws the whole buffer without a flush, and both counters return to 0. As
    // 1020 divides by two and by three, a full buffer also holds whole lines or triangles.
    EXPECT_EQ(gfx.draws[0].primitives, 1020);
    EXPECT_EQ(g2d_batch_t::pendingCount, 0);
    EXPECT_EQ(g2d_batch_t::drawnCount, 0);
    EXPECT_EQ(gfx.lockFlags.back(), gpu::lock_discard);
    poly.point(8, 8);
    poly.flush();
    ASSERT_EQ(gfx.draws.size(), 2u);
    EXPECT_EQ(gfx.draws[1].firstVertex, 0);
    // The buffer now holds a vertex already drawn, so the latest lock must promise to leave it
    // alone instead of discarding the contents.
    EXPECT_EQ(gfx.lockFlags.back(), gpu::lock_nooverwrite);
}

TEST_F(BatchTest, AnOddLineVertexIsDropped)
{
    g2d_poly3d lines;
    lines.line(0, 0, 0, 1, 1, 1);
    // Writes a lone vertex by hand after the line's two. Three pending vertices make one line,
    // with one left over.
    g2d_batch_p::writePointer[0] = {5, 5, 5, 0};
    lines.commit(1);
    lines.flush();
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].primitives, 1);
    // The odd vertex is counted as drawn although no line used it; otherwise it would pair with
    // the first vertex of the next line. The second flush then has nothing to draw.
    EXPECT_EQ(g2d_batch_p::drawnCount, g2d_batch_p::pendingCount);
    lines.flush();
    EXPECT_EQ(gfx.draws.size(), 1u);
}

TEST_F(BatchTest, ClippingAgainstTheViewport)
{
    set_viewport(10, 10, 100, 100);
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        bool drawn;
        float ex1, ey1, ex2, ey2;  // expected ends (pixel centres), either order
    };
    // Line ends may lie on the viewport's edges, 10 and 100, and are then shifted by half a pixel.
    // The diagonal from (0, 0) to (110, 110) is cut to (10, 10) and (100, 100), giving 9.5 and
    // 99.5.
    const Case cases[] = {
        {"ending on the right edge keeps its length", 50, 50, 100, 50, true, 49.5f, 49.5f, 99.5f, 49.5f},
        {"inside to far outside stops at the edge", 50, 50, 500, 50, true, 49.5f, 49.5f, 99.5f, 49.5f},
        {"wholly left draws nothing", 0, 20, 5, 90, false, 0, 0, 0, 0},
        {"diagonal through a corner", 0, 0, 110, 110, true, 9.5f, 9.5f, 99.5f, 99.5f},
    };
    for (const Case& c : cases) {
        gfx.draws.clear();
        {
            g2d_poly poly;
            poly.setClipping(true);
            poly.line(c.x1, c.y1, c.x2, c.y2);
        }
        ASSERT_EQ(gfx.draws.size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn)
            continue;
        GfxVertexT a = gfx.draws[0].vertex<GfxVertexT>(0);
        GfxVertexT b = gfx.draws[0].vertex<GfxVertexT>(1);
        // Clipping may hand the ends back in either order, so they are sorted from left to right
        // before comparing.
        if (a.x > b.x)
            std::swap(a, b);
        EXPECT_EQ(a.x, c.ex1) << c.what;
        EXPECT_EQ(a.y, c.ey1) << c.what;
        EXPECT_EQ(b.x, c.ex2) << c.what;
        EXPECT_EQ(b.y, c.ey2) << c.what;
    }
    gfx.draws.clear();
    {
        g2d_poly poly;
        poly.setClipping(true);
        poly.point(100, 50);  // the right edge itself is outside for points
        poly.point(99, 50);
    }
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].primitives, 1);
}

TEST_F(BatchTest, TexturedQuadsUseTexelsPlusOneAndKeepTheBlendForUnknownModes)
{
    Bitmap* sheet = bitmap_new(64, 32, "SHEET", BITMAP_8888, false);
    {
        g2d_poly_alpha batch;
        batch.setBlend(blend_one, blend_zero);
        // The vertical pair comes before the horizontal one, both for the screen (0 to 10, then 0
        // to 20) and for the texels (0 to 31, then 15 to 63). Mode 7 is not a known one, so the
        // blend set above must survive.
        batch.drawQuad(0, 10, 0, 20, sheet, 0, 31, 15, 63, 7, 0xFFFFFFFF);
        batch.flush();
    }
    ASSERT_EQ(gfx.draws.size(), 1u);
    const Draw& d = gfx.draws[0];
    EXPECT_EQ(d.primitives, 2);
    EXPECT_EQ(d.srcBlend, blend_one);
    EXPECT_EQ(d.destBlend, blend_zero);
    EXPECT_EQ(d.zEnable, 0);
    EXPECT_GE(d.texture, 0);
    const GfxVertexTM topLeft = d.vertex<GfxVertexTM>(0);
    // Texel 15 becomes (15 + 1) / 64 and row 0 becomes (0 + 1) / 32, so the last texel, 63, lands
    // on exactly 1.
    EXPECT_FLOAT_EQ(topLeft.u, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(topLeft.v, 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(topLeft.z, 0.99f);
    const GfxVertexTM bottomRight = d.vertex<GfxVertexTM>(2);
    EXPECT_FLOAT_EQ(bottomRight.u, 1.0f);
    EXPECT_EQ(bottomRight.x, 20.0f);
    EXPECT_EQ(bottomRight.y, 10.0f);
    // The pointer is static and would outlive the bitmap, so it is cleared before the bitmap is
    // freed.
    g2d_poly_alpha::bitmap = nullptr;
    bitmap_free(sheet);
}

TEST_F(BatchTest, TexturedBatchWithoutBitmapOrTextureDrawsNothing)
{
    {
        g2d_poly_alpha batch;
        batch.quad(0, 0, 10, 10, 0, 0, 1, 1, 0xFFFFFFFF);
    }
    EXPECT_TRUE(gfx.draws.empty());
    // Without a bitmap the quad is not even counted as pending.
    EXPECT_EQ(g2d_batch_tm::pendingCount, 0);

    gfx.failTextures = true;
    Bitmap* sheet = bitmap_new(8, 8, "UNMADE", BITMAP_8888, false);
    {
        g2d_poly_alpha batch;
        batch.drawQuad(0, 10, 0, 10, sheet, 0, 7, 0, 7, 3, 0xFFFFFFFF);
    }
    EXPECT_TRUE(gfx.draws.empty());
    // With a bitmap but no texture nothing is drawn, and equal counts show that no vertices wait
    // for a later draw.
    EXPECT_EQ(g2d_batch_tm::drawnCount, g2d_batch_tm::pendingCount);
    g2d_poly_alpha::bitmap = nullptr;
    bitmap_free(sheet);
}

// A refused lock gives no memory to write to, so each kind of primitive must be dropped without
// being counted.
TEST_F(BatchTest, AFailedMapWritesNothing)
{
    gfx.failLocks = true;
    {
        g2d_poly poly;
        poly.triangle(0, 0, 1, 1, 2, 2);
        poly.line(0, 0, 5, 5);
        poly.point(1, 1);
    }
    EXPECT_TRUE(gfx.draws.empty());
    EXPECT_EQ(g2d_batch_t::pendingCount, 0);
}

TEST_F(BatchTest, WorldBatchesDrawAdditivelyAndMappedOnesWithTheDepthTest)
{
    Bitmap* flare = bitmap_new(4, 4, "FLARE", BITMAP_8888, false);
    {
        // Locals are destroyed in reverse order, so tris draws before lines. That is why draws[0]
        // holds the mapped triangle and draws[1] the line, though the line was added first.
        g2d_poly3d lines;
        lines.colour = 0xFF00FF00;
        lines.line(0, 0, 0, 1, 2, 3);
        g2d_poly3d_mapped tris;
        tris.setBitmap(flare);
        const GfxVertex1 v = {1, 2, 3, 0xFFFFFFFF, 0, 0};
        tris.triangle(v, v, v);
    }
    ASSERT_EQ(gfx.draws.size(), 2u);
    EXPECT_EQ(gfx.draws[0].vertexType, GFXVERTEX1);
    EXPECT_EQ(gfx.draws[0].zEnable, 1);
    EXPECT_EQ(gfx.draws[0].destBlend, blend_one);
    EXPECT_EQ(gfx.draws[1].vertexType, GFXVERTEXP);
    EXPECT_EQ(gfx.draws[1].zEnable, 0);
    EXPECT_EQ(gfx.draws[1].vertex<GfxVertexP>(1).colour, 0xFF00FF00u);
    g2d_poly3d_mapped::bitmap = nullptr;
    bitmap_free(flare);
}

}  // namespace
}  // namespace draw_test
