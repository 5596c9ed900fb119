/*
 * Checks vertex and index buffer handles, the draw calls made from them, queued quads and batches
 * of world lines. The tests act through the renderer and then read the text lines that the
 * recording device kept, whose numbers are the call's arguments. Most clear the record just before
 * the step under test, so that earlier calls do not count. Handles are slot numbers that get
 * reused after release and must keep their meaning across a device reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/gfx_d3d.h"
#include "render_fixture.h"

namespace render_test {
namespace {

class BufferTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        createRenderer();
    }
};

TEST_F(BufferTest, ReleasedSlotsAreReusedHighestFirst)
{
    // A buffer of no vertices is refused before the device is asked.
    EXPECT_EQ(gfx->createVertexBuffer(0, GFXVERTEX1, 0, 0), -1);
    EXPECT_TRUE(calls("create_vertex_buffer").empty());

    const int a = gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0);
    const int b = gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0);
    const int c = gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gfx->releaseVertexBuffer(b), 0);
    EXPECT_EQ(gfx->createVertexBuffer(8, GFXVERTEXP, 0, 0), b);
    EXPECT_EQ(gfx->releaseVertexBuffer(a), 0);
    EXPECT_EQ(gfx->releaseVertexBuffer(c), 0);
    // Slots 0 and 2 are free here: the next buffer gets 2 and the one after it gets 0.
    EXPECT_EQ(gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0), c);
    EXPECT_EQ(gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0), a);
    EXPECT_EQ(gfx->releaseVertexBuffer(-1), -1);
    EXPECT_EQ(gfx->releaseVertexBuffer(b), 0);
    // Releasing a slot twice is answered with -1, as is a negative handle.
    EXPECT_EQ(gfx->releaseVertexBuffer(b), -1);

    const int i = gfx->createIndexBuffer(6);
    const int j = gfx->createIndexBuffer(6);
    gfx->releaseIndexBuffer(i);
    // A dynamic index buffer draws on the same slots as a fixed one, and the slot's count changes
    // from 6 to 12 with the new owner.
    EXPECT_EQ(gfx->createDynamicIndexBuffer(12), i);
    EXPECT_EQ(gfx->indexBufferCount(i), 12);
    EXPECT_EQ(gfx->createIndexBuffer(0), -1);
    EXPECT_EQ(gfx->indexBufferCount(j), 6);
}

TEST_F(BufferTest, QueriesOfMissingBuffersAnswerNone)
{
    const int released = gfx->createVertexBuffer(4, GFXVERTEXT, 0, 0);
    gfx->releaseVertexBuffer(released);
    // The three ways a handle can be missing: negative, a slot already released, and a number
    // beyond the slots in use. Each query must answer with its neutral value.
    for (const int handle : {-1, released, 99}) {
        EXPECT_EQ(gfx->vertexBufferType(handle), GFXVERTEXNONE);
        EXPECT_EQ(gfx->vertexBufferCount(handle), 0);
        EXPECT_EQ(gfx->lockVertexBuffer(handle, 0, 0, 0, false), nullptr);
        EXPECT_EQ(gfx->indexBufferCount(handle), 0);
    }
}

TEST_F(BufferTest, StridesComeFromTheTypeUnlessGiven)
{
    struct Case {
        int type;
        int stride;
        const char* created;  // the expected device call, or null when nothing is made
    };
    // The recorded numbers are length in bytes, usage, vertex format and pool. Ten vertices are
    // asked for, so 160 means a stride of 16 and 520 one of 52. A stride that is given replaces
    // the type's own: GFXVERTEXDECL falls from 680 to 320 bytes. GFXVERTEXNONE has no size of its
    // own, so without a stride nothing is made.
    const Case cases[] = {
        {GFXVERTEXP, 0, "create_vertex_buffer 160 0 66 1"},
        {GFXVERTEXN3A, 0, "create_vertex_buffer 640 0 2622226 1"},
        {GFXVERTEXN3B, 0, "create_vertex_buffer 520 0 1049362 1"},
        {GFXVERTEXDECL, 0, "create_vertex_buffer 680 0 0 1"},
        {GFXVERTEXDECL, 32, "create_vertex_buffer 320 0 0 1"},
        {GFXVERTEXNONE, 12, "create_vertex_buffer 120 0 0 1"},
        {GFXVERTEXNONE, 0, nullptr},
    };
    for (const Case& c : cases) {
        recorder()->clear_calls();
        const int handle = gfx->createVertexBuffer(10, c.type, 0, c.stride);
        if (c.created == nullptr) {
            EXPECT_EQ(handle, -1) << c.type;
            EXPECT_TRUE(calls("create_vertex_buffer").empty());
            continue;
        }
        EXPECT_EQ(calls("create_vertex_buffer"), std::vector<std::string>{c.created}) << c.type;
        EXPECT_EQ(gfx->vertexBufferType(handle), c.type);
    }
}

TEST_F(BufferTest, DynamicIndexBufferIsLockedWholeAndDiscarded)
{
    const int dynamic = gfx->createDynamicIndexBuffer(200);
    const int fixed = gfx->createIndexBuffer(200);
    // Asks for 10 indices from 100, but a dynamic buffer ignores the range and returns its start.
    // The second lock, over the full range, must therefore give the same address.
    auto* const start = static_cast<uint16_t*>(gfx->lockIndexBuffer(dynamic, 100, 10));
    ASSERT_NE(start, nullptr);
    start[199] = 1;  // the whole buffer is mapped
    gfx->unlockIndexBuffer(dynamic);
    auto* const whole = static_cast<uint16_t*>(gfx->lockIndexBuffer(dynamic, 0, 200));
    EXPECT_EQ(whole, start);
    gfx->unlockIndexBuffer(dynamic);
    auto* const part = static_cast<uint16_t*>(gfx->lockIndexBuffer(fixed, 100, 10));
    ASSERT_NE(part, nullptr);
    gfx->unlockIndexBuffer(fixed);
}

TEST_F(BufferTest, DrawsApplyTheCacheAndChooseTheShader)
{
    const int vb = gfx->createVertexBuffer(4, GFXVERTEX1, 0, 0);
    const int ib = gfx->createIndexBuffer(6);
    recorder()->clear_calls();
    gfx->drawIndexedFVF(vb, 0, 4, ib, 0, 2, gpu::pt_trianglelist);
    // The first draw sends every cached state before its own calls.
    EXPECT_EQ(calls("set_render_state").size(), 16u);
    EXPECT_LT(indexOf("set_render_state"), indexOf("set_vertex_shader null"));
    // Format 322 is position (2), diffuse colour (64) and one set of texture coordinates (256).
    EXPECT_EQ(calls("set_fvf"), std::vector<std::string>{"set_fvf 322"});
    EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 0 4 0 2"});

    recorder()->clear_calls();
    gfx->drawIndexed(vb, 0, 0, ib, 0, 2, gpu::pt_trianglelist, 0);  // no vertices: nothing
    // The last argument becomes the base vertex, the second number in the recorded draw. Unlike
    // drawIndexedFVF, this call leaves the current vertex shader alone.
    gfx->drawIndexed(vb, 0, 4, ib, 0, 2, gpu::pt_trianglelist, 3);
    EXPECT_TRUE(calls("set_vertex_shader").empty());
    EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 3 0 4 0 2"});

    recorder()->clear_calls();
    gfx->releaseIndexBuffer(ib);
    // With the index buffer gone, the draw must stop before it sends any state, so the record
    // stays empty.
    gfx->drawIndexedFVF(vb, 0, 4, ib, 0, 2, gpu::pt_trianglelist);
    EXPECT_TRUE(allCalls().empty());
}

TEST_F(BufferTest, IndexedUserPrimitivesUseTheTypesSize)
{
    const float vertices[64] = {};
    const uint16_t indices[3] = {0, 1, 2};
    recorder()->clear_calls();
    // The last argument decides whether the vertex format is left to the caller. Only this first
    // call passes false, hence the single set_fvf below. GFXVERTEXNONE has no vertex size, so the
    // third call draws nothing.
    gfx->drawIndexedUserPrimitives(vertices, GFXVERTEXT, 3, indices, 1, gpu::pt_trianglelist, false);
    gfx->drawIndexedUserPrimitives(vertices, GFXVERTEX1, 3, indices, 1, gpu::pt_trianglelist, true);
    gfx->drawIndexedUserPrimitives(vertices, GFXVERTEXNONE, 3, indices, 1, gpu::pt_trianglelist, true);
    // The last number is the vertex size, 20 or 24 bytes, and 101 marks 16-bit indices.
    EXPECT_EQ(calls("draw_indexed_primitive_up"),
        (std::vector<std::string>{"draw_indexed_primitive_up 4 0 3 1 101 20",
            "draw_indexed_primitive_up 4 0 3 1 101 24"}));
    EXPECT_EQ(calls("set_fvf"), std::vector<std::string>{"set_fvf 68"});
}

TEST_F(BufferTest, QueuedQuadsDrawNewestFirstAndAdditive)
{
    const dvVector corners[4] = {dvVector(0, 0, 0), dvVector(1, 0, 0), dvVector(1, 1, 0), dvVector(0, 1, 0)};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    QuadRecord first;
    first.corners = corners;
    first.uv = uv;
    first.world.setTranslation(dvVector(1.0f, 0.0f, 0.0f));
    first.depthWrite = true;
    // The copy shares the corner and texture coordinate arrays with the first record, since the
    // record refers to them by pointer.
    QuadRecord second = first;
    second.world.setTranslation(dvVector(2.0f, 0.0f, 0.0f));
    second.depthWrite = false;
    gfx->queueQuad(first);
    gfx->queueQuad(second);
    recorder()->clear_calls();
    gfx->drawQueuedQuads();

    EXPECT_EQ(calls("draw_primitive_up").size(), 4u);
    // The newer quad takes its alpha from the texture, the older from the vertex colour.
    EXPECT_EQ(calls("set_texture_stage_state 0 4"),
        (std::vector<std::string>{"set_texture_stage_state 0 4 2", "set_texture_stage_state 0 4 3"}));
    const std::vector<std::string> sent = calls("set_render_state");
    // States 19 and 20 are the source and destination blend factors, and 2 is the factor one: the
    // quad's colour is added to what is there.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "set_render_state 19 2"), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "set_render_state 20 2"), sent.end());
    // Drawing must put back what it changed: source one, destination zero, and an empty world
    // stack. One saved entry is the resting depth of a state's stack, so a size of 2 would be a
    // push without its pop.
    EXPECT_EQ(gfx->getState(RS_SRCBLEND), 2);
    EXPECT_EQ(gfx->getState(RS_DESTBLEND), 1);
    EXPECT_EQ(gfx->stateEntry(RS_LIGHTING).saved.size(), 1u);
    EXPECT_EQ(gfx->worldDepth(), 0);

    recorder()->clear_calls();
    // The first call emptied the queue, so a second one has nothing to draw.
    gfx->drawQueuedQuads();
    EXPECT_TRUE(calls("draw_primitive_up").empty());
}

TEST_F(BufferTest, ClearedQuadsAreNotDrawnButTheViewQueueIs)
{
    // Counts how often the queue calls it. The queue gets a plain pointer, so the object has to
    // outlive drawQueuedQuads.
    struct Drawable : QueuedDrawable {
        int draws = 0;
        void drawQueued() override { ++draws; }
    } drawable;
    const dvVector corners[4];
    const float uv[8] = {};
    QuadRecord quad;
    quad.corners = corners;
    quad.uv = uv;
    gfx->queueQuad(quad);
    gfx->queueRenderItem(0, dvMatrix(), dvMatrix(), &drawable);
    // Drops the quads alone; the render item queued beside them is still run by drawQueuedQuads.
    gfx->clearQueuedQuads();
    recorder()->clear_calls();
    gfx->drawQueuedQuads();
    EXPECT_EQ(drawable.draws, 1);
    EXPECT_TRUE(calls("draw_primitive_up").empty());
}

TEST_F(BufferTest, DynamicBuffersSurviveResetsWithTheirHandles)
{
    // The default font's batch buffer is in the default pool too.
    const uint32_t others = recorder()->default_pool_count();
    const int vb = gfx->createVertexBuffer(1024, GFXVERTEXT, gpu::usage_dynamic | gpu::usage_writeonly, 0);
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    ASSERT_TRUE(gfx->resetDevice(nullptr));
    EXPECT_EQ(gfx->vertexBufferCount(vb), 1024);
    // Each reset has to release the old buffer and make a new one. After two resets there is still
    // just one more than before, so none was left behind.
    EXPECT_EQ(recorder()->default_pool_count(), others + 1);
    gfx->releaseVertexBuffer(vb);
    EXPECT_EQ(recorder()->default_pool_count(), others);
}

// Lines held in a batch go to the device in one draw when it ends; a batch fuller than the room
// kept for it draws what it holds and goes on; outside a batch each line is its own draw.
TEST_F(BufferTest, WorldLinesOfABatchAreOneDrawWhenItEnds)
{
    // This has to equal the number of lines that the renderer's batch has room for, or the last
    // two cases no longer test its edge.
    constexpr int held_lines = 4096;
    struct Case {
        const char* what;
        bool batched;
        int lines;
        // Draws recorded while lines are being added are kept apart from those recorded when the
        // batch ends.
        std::vector<std::string> whileHeld;
        std::vector<std::string> atTheEnd;
    };
    // The 2 is the line list type; the number of lines and the 16-byte vertex size follow it.
    const std::string line_draw = "draw_primitive_up 2 ";
    // A batch of exactly 4096 lines waits for its end. With 4097, the last line finds no room, so
    // 4096 are drawn at once and the remaining one when the batch ends.
    const Case cases[] = {
        {"single lines", false, 2, {line_draw + "1 16", line_draw + "1 16"}, {}},
        {"an empty batch", true, 0, {}, {}},
        {"a batch", true, 3, {}, {line_draw + "3 16"}},
        {"a full batch", true, held_lines, {}, {line_draw + "4096 16"}},
        {"a batch over the room", true, held_lines + 1, {line_draw + "4096 16"}, {line_draw + "1 16"}},
    };
    gfx->selectFont(0);
    gfx->beginScene();
    for (const Case& c : cases) {
        recorder()->clear_calls();
        if (c.batched)
            gfx->beginWorldLines();
        for (int i = 0; i < c.lines; ++i)
            gfx->drawWorldLine(0, 0, 1, 1, 1, 1, 0x00ff00);
        EXPECT_EQ(calls("draw_primitive_up"), c.whileHeld) << c.what;
        recorder()->clear_calls();
        if (c.batched)
            gfx->endWorldLines();
        EXPECT_EQ(calls("draw_primitive_up"), c.atTheEnd) << c.what;
    }
    gfx->endScene();
}

TEST_F(BufferTest, AWarmBatchOfWorldLinesAllocatesNothing)
{
    gfx->selectFont(0);
    gfx->beginScene();
    EXPECT_EQ(warmAllocations([this] {
        gfx->beginWorldLines();
        // A hundred lines stay under the batch's room, so the measured work is filling it and
        // making one draw.
        for (int i = 0; i < 100; ++i)
            gfx->drawWorldLine(0, 0, 1, 1, 1, 1, 0x00ff00);
        gfx->endWorldLines();
    }), 0);
    gfx->endScene();
}

}  // namespace
}  // namespace render_test
