/*
 * Exercises the renderer's per-frame work: matrix stacks, scenes, views, clearing, queued drawing,
 * projection and sphere culling. The first two tests need no device; the others use a fixture that
 * creates a renderer per test over a recording device. A typical test sets state through the
 * renderer, clears the recorded calls so that setup does not count, acts, and then compares the
 * call list, the renderer's own copy of a matrix, or the transform read back from the device.
 * Translations sit in row 3 of a matrix, so m[3][0] is the x offset the tests look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/gfx_d3d.h"
#include "render_fixture.h"

namespace render_test {
namespace {

dvMatrix translation(float x, float y, float z)
{
    dvMatrix m;
    m.setTranslation(dvVector(x, y, z));
    return m;
}

// A failure prints row and column as two digits, so "30" means row 3, column 0, the x translation.
void expect_matrix_eq(const gpu::Matrix& actual, const dvMatrix& expected)
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(actual.m[r][c], expected.m[r][c]) << r << c;
    }
}

// Fills only the caller's parameters. The cull factors and the render queue keep their defaults,
// since setViewParams derives or manages them.
GfxView view_of(int x, int y, int width, int height, float fov, float nearClip, float farClip, int ortho = 0)
{
    GfxView v;
    v.x = x;
    v.y = y;
    v.width = width;
    v.height = height;
    v.ortho = ortho;
    v.fov = fov;
    v.nearClip = nearClip;
    v.farClip = farClip;
    return v;
}

TEST(GfxBase, FreshRendererStateAndHelpers)
{
    // No device is created here, so these are the values the constructor alone leaves behind. Each
    // render state already has one saved entry at this point.
    const GfxD3D gfx;
    EXPECT_EQ(gfx.screenWidth(), 640);
    EXPECT_EQ(gfx.screenHeight(), 480);
    EXPECT_FALSE(gfx.isFullscreen());
    EXPECT_EQ(gfx.displayDepth(), 16);
    EXPECT_EQ(gfx.defaultTextureFormat, 23);
    EXPECT_EQ(gfx.currentView, 0);
    EXPECT_FALSE(gfx.isLoading());
    EXPECT_FLOAT_EQ(gfx.frameTime, 0.1f);
    EXPECT_EQ(gfx.lastError(), nullptr);
    for (int id = 0; id < render_state_count; ++id) {
        EXPECT_EQ(gfx.stateEntry(id).wanted, -1);
        EXPECT_EQ(gfx.stateEntry(id).saved.size(), 1u);
    }
}

TEST(GfxBase, ColourHelpers)
{
    float c[4];
    // The input is packed as alpha, red, green, blue, but the floats come out as red, green, blue,
    // alpha: the 0x80 at the top lands in c[3].
    colour_to_floats(c, 0x80ff4000);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
    EXPECT_FLOAT_EQ(c[3], 128.0f / 255.0f);
    // Red 255 >> 3 = 31, green 128 >> 2 = 32, blue 64 >> 3 = 8; packed as 31 << 11 | 32 << 5 | 8
    // this gives 0xfc08.
    EXPECT_EQ(argb_to_rgb565(0xffff8040), 0xfc08);
    // Two pixels take six bytes, blue first. The seventh must stay 0, which catches a fill that
    // writes four bytes per pixel.
    unsigned char row[7] = {};
    fill_pixels24(row, 0x00abcdef, 2);
    EXPECT_EQ(row[0], 0xef);
    EXPECT_EQ(row[5], 0xab);
    EXPECT_EQ(row[6], 0);
}

class FrameTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        createRenderer();
    }

    // Asks the device itself instead of the renderer's copy, so a test can tell whether a matrix
    // was really sent.
    gpu::Matrix deviceTransform(uint32_t transform) const
    {
        gpu::Matrix m{};
        gfx->device->get_transform(transform, &m);
        return m;
    }
};

TEST_F(FrameTest, StacksLogOverflowAndUnderflowAndStayPut)
{
    // Member function pointers let one loop put the three stacks through the same steps; they
    // differ only in capacity and messages.
    struct Stack {
        void (GfxD3D::*push)();
        void (GfxD3D::*pop)();
        int (GfxD3D::*depth)() const;
        int capacity;
        const char* overflow;
        const char* underflow;
    };
    const Stack stacks[] = {
        {&GfxD3D::pushProjection, &GfxD3D::popProjection, &GfxD3D::projectionDepth, 10, "PM Stack Overflow!",
            "PM Stack Underflow!"},
        {&GfxD3D::pushWorld, &GfxD3D::popWorld, &GfxD3D::worldDepth, 30, "MWM Stack Overflow!",
            "MWM Stack Underflow!"},
        {&GfxD3D::pushView, &GfxD3D::popView, &GfxD3D::viewDepth, 30, "WVM Stack Overflow!",
            "WVM Stack Underflow!"},
    };
    for (const Stack& s : stacks) {
        // A new watch for each stack starts with no lines, so the exact counts below hold for that
        // stack alone.
        LogWatch log;
        ((*gfx).*s.pop)();
        EXPECT_EQ(log.lines, std::vector<std::string>{s.underflow});
        EXPECT_EQ(((*gfx).*s.depth)(), 0);
        // One less than the capacity is usable: with 10, nine pushes reach depth 9, and the tenth
        // logs the overflow and leaves the depth at 9.
        for (int i = 0; i < s.capacity - 1; ++i)
            ((*gfx).*s.push)();
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(((*gfx).*s.depth)(), s.capacity - 1);
        ((*gfx).*s.push)();
        EXPECT_EQ(log.lines.back(), s.overflow);
        EXPECT_EQ(((*gfx).*s.depth)(), s.capacity - 1);
        // The refused push must not need a pop of its own: the same number of pops empties the
        // stack with no second underflow, leaving two lines in the log.
        for (int i = 0; i < s.capacity - 1; ++i)
            ((*gfx).*s.pop)();
        EXPECT_EQ(log.lines.size(), 2u);
    }
}

TEST_F(FrameTest, WorldPushMultiplyPopRestoresTheDeviceTransform)
{
    const dvMatrix before = translation(1.0f, 2.0f, 3.0f);
    gfx->setWorldMatrix(before);
    recorder()->clear_calls();
    gfx->pushWorld();
    gfx->multiplyWorld(translation(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(calls("set_transform").empty());  // neither push nor multiply touches the device
    EXPECT_FLOAT_EQ(gfx->worldMatrix().m[3][0], 11.0f);
    gfx->popWorld();
    // The pop has to send the matrix as well as restore the renderer's copy.
    expect_matrix_eq(deviceTransform(gpu::ts_world), before);
    EXPECT_FLOAT_EQ(gfx->worldMatrix().m[3][0], 1.0f);
}

TEST_F(FrameTest, MultiplyViewActsFirstOnBothSides)
{
    dvMatrix turn;
    turn.rotateZ(90.0f);
    gfx->setViewMatrix(translation(5.0f, 0.0f, 0.0f));
    gfx->multiplyView(turn);
    const dvMatrix expected = gfx->viewMatrix();
    // Unlike multiplyWorld, multiplyView has the product on the device straight away.
    expect_matrix_eq(deviceTransform(gpu::ts_view), expected);
    // The turn applies first: a point on x turns onto y, then moves by 5 along x.
    const dvVector p = expected.transform(dvVector(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    // Only the size of y is checked, which leaves the direction of the turn open. In the wrong
    // order the point would move to x = 6 first and then turn to about x = 0, y = 6 in size.
    EXPECT_NEAR(std::fabs(p.y), 1.0f, 1e-5f);
}

TEST_F(FrameTest, SceneNestingReachesTheDeviceOnlyAtTheOutside)
{
    recorder()->clear_calls();
    gfx->endScene();  // unmatched: nothing
    EXPECT_EQ(gfx->sceneDepth(), 0);
    EXPECT_TRUE(allCalls().empty());

    gfx->beginScene();
    gfx->beginScene();
    gfx->beginScene();
    EXPECT_EQ(calls("begin_scene").size(), 1u);
    LogWatch log;
    recorder()->clear_calls();
    // A flip inside open blocks ends the device scene, presents and begins it again, while the
    // nesting depth stays 3 so the callers' endScene calls still match.
    gfx->flip(-1, 0, 0);
    EXPECT_TRUE(log.has("Begin/End block opened at Flip call. level: 3"));
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"end_scene", "test_cooperative_level", "present",
        "begin_scene"}));
    EXPECT_EQ(gfx->sceneDepth(), 3);
    gfx->endScene();
    gfx->endScene();
    // This one call is the flip's. The two inner endScene calls add nothing; the third, which
    // brings the depth to 0, adds the second.
    EXPECT_TRUE(calls("end_scene").size() == 1u);
    gfx->endScene();
    EXPECT_EQ(calls("end_scene").size(), 2u);
    EXPECT_FALSE(gfx->inScene());
}

TEST_F(FrameTest, FlipWithoutVirtualBackBufferOnlyPresents)
{
    recorder()->clear_calls();
    gfx->flip(-1, 0, 0);
    EXPECT_EQ(allCalls(), (std::vector<std::string>{"test_cooperative_level", "present"}));
    EXPECT_EQ(recorder()->present_count(), 1u);
    EXPECT_GE(gfx->frameTime, 0.0f);
}

TEST_F(FrameTest, ViewSelectionAndParameters)
{
    recorder()->clear_calls();
    // Indices 8 and -1 name no view, so these calls must leave the current view alone and send
    // nothing.
    gfx->selectView(8);
    gfx->selectView(-1);
    gfx->setViewParams(8, view_of(0, 0, 10, 10, 60.0f, 1.0f, 10.0f));
    EXPECT_TRUE(allCalls().empty());
    EXPECT_EQ(gfx->currentView, 0);

    struct Drawable : QueuedDrawable {
        void drawQueued() override {}
    } drawable;
    const GfxView same = gfx->view(0);
    gfx->queueRenderItem(0, dvMatrix(), dvMatrix(), &drawable);
    // Setting identical parameters keeps what is queued; the changed ones below drop it.
    gfx->setViewParams(0, same);
    EXPECT_EQ(gfx->view(0).renderQueue.size(), 1u);
    gfx->setViewParams(0, view_of(0, 0, 512, 256, 90.0f, 1.0f, 100.0f));
    EXPECT_TRUE(gfx->view(0).renderQueue.empty());
    EXPECT_FLOAT_EQ(gfx->view(0).xCull, 1.0f / std::tan(90.0f * 0.01745329f));
    // The y factor is the x factor scaled by width over height, here 512 / 256 = 2.
    EXPECT_FLOAT_EQ(gfx->view(0).yCull, 512.0f * gfx->view(0).xCull / 256.0f);
}

TEST_F(FrameTest, ClearCoversTheCurrentView)
{
    gfx->setViewParams(2, view_of(10, 20, 100, 50, 60.0f, 1.0f, 100.0f));
    gfx->selectView(2);
    recorder()->clear_calls();
    gfx->clear(gpu::clear_target);
    // The last four numbers are edges, not a size: right is 10 + 100 = 110 and bottom is 20 + 50 =
    // 70. The colour 4278190080 is 0xff000000, opaque black.
    EXPECT_EQ(calls("clear"), std::vector<std::string>{"clear 1 4278190080 1 0 10 20 110 70"});
}

TEST_F(FrameTest, ViewQueueDrawsWithItsMatricesAndClearsTheFlagForTheCall)
{
    // Records what is in force during the draw call, as both the flag and the world matrix are put
    // back afterwards.
    struct Drawable : QueuedDrawable {
        GfxD3D* gfx = nullptr;
        std::vector<int> flagsSeen;
        std::vector<float> worldX;
        void drawQueued() override
        {
            flagsSeen.push_back(queuedDrawFlag);
            worldX.push_back(gfx->worldMatrix().m[3][0]);
        }
    } a, b;
    a.gfx = b.gfx = gfx.get();
    a.queuedDrawFlag = 7;
    gfx->setWorldMatrix(translation(-1.0f, 0.0f, 0.0f));
    gfx->queueRenderItem(0, dvMatrix(), translation(1.0f, 0.0f, 0.0f), &a);
    gfx->queueRenderItem(0, dvMatrix(), translation(2.0f, 0.0f, 0.0f), &b);
    gfx->queueRenderItem(8, dvMatrix(), dvMatrix(), &a);  // no such view
    gfx->drawViewQueue(0);
    // A single entry also shows that the item queued for view 8 was dropped. The flag reads 0
    // during the call and is 7 again after it.
    EXPECT_EQ(a.flagsSeen, std::vector<int>{0});
    EXPECT_EQ(a.queuedDrawFlag, 7);
    EXPECT_EQ(b.worldX, std::vector<float>{2.0f});
    EXPECT_TRUE(gfx->view(0).renderQueue.empty());
    EXPECT_FLOAT_EQ(gfx->worldMatrix().m[3][0], -1.0f);
    EXPECT_EQ(gfx->worldDepth(), 0);
}

TEST_F(FrameTest, PerspectiveIsLeftHandedWithDepthZeroToOne)
{
    gfx->setPerspective(90.0f, 1.0f, 101.0f);
    const dvMatrix p = gfx->projectionMatrix();
    // Half of 90 degrees has tangent 1, so the y scale is 1 and the x scale is 768 / 1024 = 0.75.
    // The z checks below need the division by w.
    EXPECT_NEAR(p.m[1][1], 1.0f, 1e-6f);
    EXPECT_NEAR(p.m[0][0], 0.75f, 1e-6f);  // the back buffer's aspect, 1024 / 768
    const dvVector nearPoint = p.transform(dvVector(0.0f, 0.0f, 1.0f));
    const dvVector farPoint = p.transform(dvVector(0.0f, 0.0f, 101.0f));
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-6f);
    expect_matrix_eq(deviceTransform(gpu::ts_projection), p);

    gfx->setOrtho(200.0f, 1.0f, 11.0f);
    const dvMatrix o = gfx->projectionMatrix();
    // A width of 200 gives 2 / 200 = 0.01; the height follows the back buffer, 200 * 768 / 1024 =
    // 150. The z scale is -1 / (11 - 1) = -0.1, the opposite sign to the perspective case.
    EXPECT_NEAR(o.m[0][0], 0.01f, 1e-7f);
    EXPECT_NEAR(o.m[1][1], 2.0f / 150.0f, 1e-7f);
    EXPECT_NEAR(o.m[2][2], -0.1f, 1e-7f);
}

TEST_F(FrameTest, ProjectAndUnprojectAreInverseForAnyViewRectangle)
{
    dvMatrix camera;
    camera.rotateY(30.0f);
    camera.setTranslation(dvVector(5.0f, -3.0f, 40.0f));
    gfx->setViewMatrix(camera);
    gfx->setWorldMatrix(translation(0.5f, 0.25f, 2.0f));
    // The second rectangle has an offset and another shape, so leaving out the view's origin or
    // size in either direction would show.
    for (const GfxView& v : {view_of(0, 0, 1024, 768, 60.0f, 1.0f, 1000.0f),
             view_of(300, 100, 256, 512, 45.0f, 0.5f, 500.0f)}) {
        gfx->setViewParams(3, v);
        gfx->selectView(3);
        for (const dvVector& screen : {dvVector(v.x + 10.0f, v.y + 20.0f, 0.5f),
                 dvVector(v.x + v.width * 0.75f, v.y + v.height * 0.5f, 0.9f)}) {
            dvVector world;
            gfx->unproject(world, screen);
            dvVector back;
            gfx->project(back, world);
            EXPECT_NEAR(back.x, screen.x, 0.01f);
            EXPECT_NEAR(back.y, screen.y, 0.01f);
            EXPECT_NEAR(back.z, screen.z, 1e-4f);
        }
    }
}

TEST_F(FrameTest, ProjectOnTheCameraPlaneDividesByOne)
{
    gfx->setViewParams(3, view_of(0, 0, 100, 100, 90.0f, 1.0f, 10.0f));
    gfx->selectView(3);
    gfx->setViewMatrix(dvMatrix());
    gfx->setWorldMatrix(dvMatrix());
    dvVector out;
    gfx->project(out, dvVector(0.5f, 0.0f, 0.0f));  // z 0: w 0
    // With w replaced by 1, x is 0.5 * 0.75 = 0.375, which maps to (0.375 + 1) / 2 * 100 = 68.75.
    // The 0.75 comes from the back buffer's aspect, although the view is square.
    EXPECT_FLOAT_EQ(out.x, (0.5f * 0.75f + 1.0f) / 2.0f * 100.0f);
    EXPECT_FALSE(std::isnan(out.z));
}

TEST_F(FrameTest, SphereVisibility)
{
    gfx->setViewParams(0, view_of(0, 0, 1024, 768, 60.0f, 1.0f, 1000.0f));
    // Dividing by these factors places the side and top cases relative to the limit, which at
    // depth 10 and radius 1 lies between 5.9 and 6.1 in scaled units.
    const float xCull = gfx->view(0).xCull;
    const float yCull = gfx->view(0).yCull;
    struct Case {
        dvVector centre;
        float radius;
        float detail;
        bool visible;
        const char* why;
    };
    // Near cases compare radius + z with the near clip of 1: 1 - 5 = -4 fails, 2 - 1 = 1 just
    // passes. The distance cases use 64 * 2 * 1 = 128, which is itself still visible.
    const Case cases[] = {
        {dvVector(0.0f, 0.0f, 50.0f), 1.0f, 0.0f, true, "ahead"},
        {dvVector(0.0f, 0.0f, -5.0f), 1.0f, 0.0f, false, "behind the near plane"},
        {dvVector(0.0f, 0.0f, -1.0f), 2.0f, 0.0f, true, "touching the near plane: near = r + z"},
        {dvVector(0.0f, 0.0f, 900.0f), 1.0f, 0.0f, true, "detail 0 never rejects by distance"},
        {dvVector(0.0f, 0.0f, 129.0f), 1.0f, 2.0f, false, "beyond 64 x detail x radius"},
        {dvVector(0.0f, 0.0f, 128.0f), 1.0f, 2.0f, true, "exactly at 64 x detail x radius"},
        {dvVector(400.0f, 0.0f, 10.0f), 1.0f, 0.0f, false, "far to the side"},
        {dvVector(5.9f / xCull, 0.0f, 10.0f), 1.0f, 0.0f, true, "just inside the side limit"},
        {dvVector(6.1f / xCull, 0.0f, 10.0f), 1.0f, 0.0f, false, "just outside the side limit"},
        {dvVector(0.0f, 6.1f / yCull, 10.0f), 1.0f, 0.0f, false, "just above the top limit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx->isSphereVisible(dvMatrix(), c.centre, c.radius, c.detail), c.visible) << c.why;
}

}  // namespace
}  // namespace render_test
