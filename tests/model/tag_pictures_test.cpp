// Tag pictures: the running frame, where a picture comes from (file, atlas, sequence, video, none),
// the range cut back when nothing shows, the quad's corners and coordinates by mode, and how it is
// queued.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/frame_clock.h"
#include "effects/fast_effects.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "model/tag_pictures.h"
#include "platform/gpu/device_types.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"
#include "tools/data_writers/avi_writer.h"

namespace gpu = platform::gpu;

namespace {

// Holds corners and coordinates by value, so a test can read them after the queueing call has
// returned.
struct QueuedTagQuad {
    int texture;
    bool alphaBlend;
    bool depthWrite;
    dvVector corners[4];
    float uv[8];
};

// Records the quads queued and hands out textures by name; created textures lock into memory.
class QuadGfx : public mesh_test::WorldStackGfx {
public:
    void queueQuad(QuadRecord quad) override
    {
        QueuedTagQuad& q = quads.emplace_back();
        q.texture = quad.texture;
        q.alphaBlend = quad.alphaBlend;
        q.depthWrite = quad.depthWrite;
        std::copy(quad.corners, quad.corners + 4, q.corners);
        std::copy(quad.uv, quad.uv + 8, q.uv);
    }
    // Remembers the size and clears four bytes per texel. One fixed handle is enough, because the
    // texels of the latest texture are the ones kept.
    int createTexture(int w, int h, const char*, int format, uint32_t) override
    {
        created[0] = w;
        created[1] = h;
        created[2] = format;
        texels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        return 500;
    }
    // Hands out that block with rows packed at width * 4 bytes, so texel (x, y) lies at (y * width
    // + x) * 4.
    void* lockTexture(int, int* format, int* pitch) override
    {
        *format = gpu::fmt_a8r8g8b8;
        *pitch = created[0] * 4;
        return texels.data();
    }
    int textureWidth(int) const override { return created[0]; }
    int textureHeight(int) const override { return created[1]; }
    void getViewMatrix(dvMatrix& out) const override { out = view; }

    std::vector<QueuedTagQuad> quads;
    std::vector<uint8_t> texels;
    int created[3] = {0, 0, 0};
    dvMatrix view;
};

// A trail on a CONTRAIL tag: what it was asked to do, and the world matrix it saw.
class TagTrailProbe final : public dvFastEffect {
public:
    void update(float) override {}
    void render() override { ++renders; }
    // Reads the world matrix during the call itself, since the renderer's matrix may be changed
    // again afterwards.
    void captureTransform() override
    {
        ++captures;
        renderer->getWorldMatrix(seen);
    }

    int renders = 0;
    int captures = 0;
    dvMatrix seen;
};

class TagPicturesTest : public testing::Test {
protected:
    // The file layer and the tick are global, so a test first closes what an earlier one may have
    // left open.
    void SetUp() override
    {
        fsmgr_shutdown();
        frame_state_bits = 0;
    }
    void TearDown() override
    {
        // The order matters: picture sources go while the file layer is still up, then the layer,
        // then the working directory, which is left before the temporary one is destroyed.
        release_tag_picture_sources();
        fsmgr_shutdown();
        working.reset();
        frame_state_bits = 0;
    }
    // The working directory is changed first, so that the file layer starts inside the test's own
    // data.
    void startFiles()
    {
        working = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        ASSERT_TRUE(fsmgr_init());
    }
    // Numbers run from 00 with two digits: FIRE with a count of 5 gives FIRE00.tga to FIRE04.tga.
    // One byte of content will do, since the tests compare loads by name.
    void writeFrames(const char* base, int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "textures/%s%02d.tga", base, i);
            data.write(name, "x");
        }
    }
    // A node with one tag parsed from the text, drawn at each of the ticks.
    ModelTag& tagged(const char* text)
    {
        ModelTag tag;
        tag.parse(text);
        const dvVector points[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        std::copy(points, points + 4, tag.points);
        tag.pointCount = 4;
        node.addTag(tag);
        // Refers to the entry held by the node, so a test can change it and see what drawing wrote
        // there; the local tag ends here.
        return *node.getTag(node.tagCount - 1);
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
    QuadGfx gfx;
    mesh_test::ScopedMeshRenderer installed{&gfx};
    mesh_test::MeshLogLines log;
    dvModel node;
};

TEST(TagRunningFrame, TheTickRunsThroughTheRangeAndAnEmptyRangeShowsTheFirstFrame)
{
    struct Case {
        uint32_t tick;
        int32_t first;
        int32_t limit;
        int32_t frame;
    };
    // The frame is first + tick mod (limit - first): tick 7 in 2..5 gives 2 + 7 mod 3 = 3. When
    // the limit is not above first, first itself is the answer.
    const Case cases[] = {
        {0, 0, 15, 0},
        {14, 0, 15, 14},
        {15, 0, 15, 0},  // frame 15 is never shown
        {29, 0, 15, 14},
        {7, 2, 5, 3},
        {5, 15, 15, 15},           // an empty range would divide by zero
        {5, 15, 0, 15},            // a reversed range would run on without end
        {0xFFFFFFFF, 0, 15, 0},    // the count is unsigned: 4294967295 mod 15 = 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(tag_running_frame(c.tick, c.first, c.limit), c.frame) << c.tick << " in " << c.first << ".." << c.limit;
}

TEST_F(TagPicturesTest, AnAnimatedPictureFileShowsTheAtlasCellOfTheTick)
{
    data.write("textures/PANEL.tga", "x");
    startFiles();
    ModelTag& tag = tagged("ANIMATE-PANEL");
    // 29 mod 15 = 14, the last frame of the range, so the tick has to wrap before the cell is
    // chosen.
    frame_state_bits = 14 + 15;
    node.drawTags();
    EXPECT_EQ(tag.frameSource, tag_source_picture);
    EXPECT_EQ(tag.currentFrame, 14);
    ASSERT_EQ(gfx.quads.size(), 1u);
    // Cell 14: column 2, row 3 of the 4 x 4 atlas.
    const float cell[8] = {0.5f, 0.75f, 0.75f, 0.75f, 0.75f, 1.0f, 0.5f, 1.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(gfx.quads[0].uv[i], cell[i]) << i;
    EXPECT_EQ(gfx.loads.back().name, "PANEL.tga");

    // A single frame shows the whole picture whatever its frame.
    ModelTag& single = tagged("SINGLEFRAME-PANEL");
    // Draws both tags, the new one last, which is why its quad is at the back.
    node.drawTags();
    EXPECT_EQ(single.frameSource, tag_source_picture);
    const float whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(gfx.quads.back().uv[i], whole[i]) << i;
}

TEST_F(TagPicturesTest, AFixedFrameKeepsItsFrame)
{
    data.write("textures/PANEL.tga", "x");
    startFiles();
    // The last number fixes the frame at 5; a running picture would show frame 9 at tick 9.
    ModelTag& tag = tagged("ANIMATE-PANEL,3,0,0,5");
    frame_state_bits = 9;
    node.drawTags();
    EXPECT_EQ(tag.currentFrame, 5);
}

TEST_F(TagPicturesTest, ASequenceShowsTheNextFrameAndStaysOnItsLast)
{
    // No plain FIRE.tga is written, so the picture has to come from the numbered files.
    writeFrames("FIRE", 5);
    startFiles();
    ModelTag& tag = tagged("ANIMATE-FIRE");
    std::vector<std::string> shown;
    for (uint32_t tick = 0; tick < 15; ++tick) {
        frame_state_bits = tick;
        node.drawTags();
        ASSERT_EQ(gfx.quads.size(), tick + 1);
        shown.push_back(gfx.loads[static_cast<size_t>(gfx.quads.back().texture)].name);
    }
    EXPECT_EQ(tag.frameSource, tag_source_sequence);
    // The picture is the tick's frame plus one, held at the last file: tick 0 shows FIRE01, tick 3
    // shows FIRE04 and tick 4 stays there. FIRE00 is not among the pictures shown.
    const std::vector<std::string> expected = {"FIRE01.tga", "FIRE02.tga", "FIRE03.tga", "FIRE04.tga", "FIRE04.tga"};
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5), expected);
    EXPECT_EQ(shown.back(), "FIRE04.tga");
    EXPECT_EQ(gfx.loads.size(), 5u) << "the sequence is loaded once";
    const float whole[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(gfx.quads.back().uv[i], whole[i]) << i;
}

TEST_F(TagPicturesTest, APictureFoundNowhereCutsItsRangeBackToOneFrame)
{
    startFiles();
    ModelTag& tag = tagged("ANIMATE-NOTHING");
    frame_state_bits = 7;
    node.drawTags();
    EXPECT_EQ(tag.frameSource, tag_source_none);
    EXPECT_TRUE(log.contains("Can't open file"));
    // Frame 7 had nothing to show, so the limit drops to 6 and the frame goes back to 0.
    EXPECT_EQ(tag.frameLimit, 6);
    EXPECT_EQ(tag.currentFrame, 0);
    // Further misses shrink the range to a single frame, where tick mod 1 is 0. The limit stops at
    // 1, so the range does not become empty.
    for (uint32_t tick = 8; tick < 40; ++tick) {
        frame_state_bits = tick;
        node.drawTags();
    }
    EXPECT_EQ(tag.frameLimit, 1);
    EXPECT_EQ(tag.currentFrame, 0);
    EXPECT_TRUE(gfx.quads.empty());
}

TEST_F(TagPicturesTest, AVideoCopiesTheTagsFrameIntoATextureOfItsOwn)
{
    // Packs the frame number into red, x into green and y into blue, so one texel tells which
    // frame was copied and whether the rows are the right way up.
    const auto colour = [](int frame, int x, int y) {
        return 0xFF000000 | static_cast<uint32_t>(frame * 30) << 16 | static_cast<uint32_t>(x * 60) << 8 |
               static_cast<uint32_t>(y * 60);
    };
    const std::vector<uint8_t> avi = avi_file_image(4, 3, 24, 8, true, colour);
    // The string is built from a pair of iterators, so zero bytes in the video do not cut it
    // short.
    data.write("video/CLIP.avi", std::string(avi.begin(), avi.end()));
    startFiles();
    ModelTag& tag = tagged("ANIMATE-CLIP");
    frame_state_bits = 5;
    node.drawTags();
    ASSERT_EQ(tag.frameSource, tag_source_video);
    EXPECT_TRUE(log.contains("File opened"));
    EXPECT_EQ(gfx.created[0], 4);
    EXPECT_EQ(gfx.created[1], 3);
    EXPECT_EQ(tag.videoTexture, 500);
    EXPECT_EQ(tag.videoFrame, 5);
    uint32_t corner = 0;
    // Column 3 of row 2 is the bottom right texel, 44 bytes in. For frame 5 it holds red 150,
    // green 180 and blue 120.
    std::memcpy(&corner, gfx.texels.data() + (2 * 4 + 3) * 4, 4);
    EXPECT_EQ(corner, colour(5, 3, 2));
    ASSERT_EQ(gfx.quads.size(), 1u);
    EXPECT_EQ(gfx.quads[0].texture, 500);
    // A video that is not open shows nothing.
    video_texture_map.at("CLIP").close();
    node.drawTags();
    EXPECT_TRUE(log.contains("Attempt to use uninitalized AVI texture"));
    // The count stays at 1: the draw after closing logged its message and queued nothing.
    EXPECT_EQ(gfx.quads.size(), 1u);
}

TEST_F(TagPicturesTest, ANameReachingOutOfTheDataTreeIsNeverOpened)
{
    startFiles();
    // The name climbs two directories up. It is turned down before a video entry is made, so the
    // map stays empty and the tag has no source.
    ModelTag& tag = tagged("ANIMATE-..\\..\\SECRET");
    node.drawTags();
    EXPECT_EQ(tag.frameSource, tag_source_none);
    EXPECT_TRUE(video_texture_map.empty());
}

TEST_F(TagPicturesTest, QuadCornersFollowTheMode)
{
    ModelTag tag;
    // A 4 x 2 rectangle; the unequal sides make swapped axes show.
    const dvVector p[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
    std::copy(p, p + 4, tag.points);
    dvVector c[4];
    // Mode 0: the tag's own points, starting at P2.
    tag.mode = 0;
    tag_quad_corners(tag, dvMatrix(), c);
    const dvVector own[4] = {p[2], p[3], p[0], p[1]};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(c[i].x, own[i].x) << i;
        EXPECT_FLOAT_EQ(c[i].y, own[i].y) << i;
    }
    // Mode 1 under an identity view: a square about the centre (2, 1, 0), half side
    // |P0 - D| / 1.14142, up along y and right along x.
    tag.mode = 1;
    tag_quad_corners(tag, dvMatrix(), c);
    // Half the diagonal, the root of 2 * 2 + 1 * 1, is about 2.236, and the division gives 1.959.
    // The tag's unequal sides do not carry over to the square.
    const float h = std::sqrt(5.0f) / 1.14142f;
    const float facing[4][2] = {{2 + h, 1 + h}, {2 - h, 1 + h}, {2 - h, 1 - h}, {2 + h, 1 - h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(c[i].x, facing[i][0], 1e-5f) << i;
        EXPECT_NEAR(c[i].y, facing[i][1], 1e-5f) << i;
        EXPECT_NEAR(c[i].z, 0.0f, 1e-5f) << i;
    }
    // Mode 2 with the viewer on the z axis, 10 in front: the axis is the tag's normal (z), so
    // the quad turns to lie across the line of sight: half width 1 along z, half length 2.
    tag.mode = 2;
    dvMatrix toView;
    toView.setTranslation(dvVector(0, 0, 10));
    tag_quad_corners(tag, toView, c);
    for (int i = 0; i < 4; ++i) {
        // The direction of the long side within the x-y plane is left open, so its length is
        // checked through hypot; the signs of z below settle which corners come first.
        const dvVector fromCentre = c[i] - dvVector(2, 1, 0);
        EXPECT_NEAR(std::fabs(fromCentre.z), 1.0f, 1e-5f) << i;
        EXPECT_NEAR(std::hypot(fromCentre.x, fromCentre.y), 2.0f, 1e-5f) << i;
    }
    EXPECT_NEAR(c[0].z, -1.0f, 1e-5f);
    EXPECT_NEAR(c[2].z, 1.0f, 1e-5f);
}

TEST_F(TagPicturesTest, ADollarPictureIsOpaqueWithDepthWritesAndTheOthersAdditive)
{
    data.write("textures/PANEL.tga", "x");
    startFiles();
    tagged("ANIMATE-PANEL");
    // The flag is set on the node's own entry after parsing. Both tags use the same picture, so
    // the flag alone accounts for the difference between the quads.
    tagged("ANIMATE-PANEL").dollarFlag = 1;
    node.drawTags();
    ASSERT_EQ(gfx.quads.size(), 2u);
    EXPECT_TRUE(gfx.quads[0].alphaBlend);
    EXPECT_FALSE(gfx.quads[0].depthWrite);
    EXPECT_FALSE(gfx.quads[1].alphaBlend);
    EXPECT_TRUE(gfx.quads[1].depthWrite);
    // The pass leaves the render states it saved as they were.
    for (int state = 0; state < render_state_count; ++state)
        EXPECT_EQ(gfx.stateEntry(state).saved.size(), 1u) << state;
}

TEST_F(TagPicturesTest, AContrailTagsTrailTakesTheNodesWorldMatrixOrDrawsAtOnceInViewOne)
{
    struct trail_case {
        int view;
        int captures;
        int renders;
    };
    const trail_case cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 0}};
    // The depths differ on purpose: world times view would give z = 53, so a reading of 3 shows
    // that the view was left out.
    gfx.worlds.back().setTranslation(dvVector(1, 2, 3));
    gfx.view.setTranslation(dvVector(0, 0, 50));
    for (const trail_case& c : cases) {
        TagTrailProbe trail;
        dvModel trailed;
        ModelTag tag;
        tag.parse("/CONTRAIL");
        trailed.addTag(tag);
        // The tag borrows a probe that lives on the stack. The pointer is cleared after the draw,
        // so the node is destroyed without it.
        trailed.getTag(0)->effect = &trail;
        gfx.currentView = c.view;
        trailed.drawTags();
        trailed.getTag(0)->effect = nullptr;
        EXPECT_EQ(trail.captures, c.captures) << "view " << c.view;
        EXPECT_EQ(trail.renders, c.renders) << "view " << c.view;
        if (c.captures > 0) {
            // The world matrix, not world x view.
            EXPECT_FLOAT_EQ(trail.seen.getTranslation().z, 3.0f) << "view " << c.view;
        }
    }
    gfx.currentView = 0;
}

}  // namespace
