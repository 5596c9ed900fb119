// Model effects on the OpenGL device: a video frame copied into a real texture keeps the video's
// corner pixels in their corners, a running tag picture shows the sequence frame of the tick, and
// a black hole's rings show in front of the viewer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "core/frame_clock.h"
#include "effects/effects_manager.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "model/space_phenomena.h"
#include "model/tag_pictures.h"
#include "model/video_texture.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/texture_entry.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "tools/data_writers/avi_writer.h"

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t effect_pixels_clear = 0xff000000;

uint32_t effect_pixels_video(int frame, int x, int y)
{
    // Each corner its own colour, and the frame in the blue of the middle.
    const uint32_t corners[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffff00};
    const bool right = x >= 6;
    const bool bottom = y >= 4;
    if ((x == 0 || x == 7) && (y == 0 || y == 4))
        return corners[(bottom ? 2 : 0) + (right ? 1 : 0)];
    return 0xff000000 | static_cast<uint32_t>(frame * 20);
}

class ModelEffectPixelsTest : public test_support::GlRendererTest {
protected:
    void restartFiles()
    {
        fsmgr_shutdown();
        ASSERT_TRUE(fsmgr_init());
    }
};

TEST_F(ModelEffectPixelsTest, AVideoFramesCornerTexelsAreTheVideosCornerPixels)
{
    // 8 x 5: 24-bit rows of 24 bytes, the first stored row the bottom one.
    const std::vector<uint8_t> avi = avi_file_image(8, 5, 24, 3, true, effect_pixels_video);
    data.write("video/CORNERS.avi", std::string(avi.begin(), avi.end()));
    restartFiles();
    VideoTexture video;
    ASSERT_EQ(video.open("CORNERS"), 0);
    const int texture = gfx->createTexture(video.width, video.height, nullptr, video.format, 1);
    ASSERT_GE(texture, 0);
    ASSERT_EQ(video.uploadFrame(texture, 2, false), 0);
    int format = 0;
    int pitch = 0;
    const auto* const texels = static_cast<const uint8_t*>(gfx->lockTexture(texture, &format, &pitch));
    ASSERT_NE(texels, nullptr);
    const int bytes = format == gpu::fmt_r8g8b8 ? 3 : 4;
    const auto texel = [&](int x, int y) {
        uint32_t word = 0;
        std::memcpy(&word, texels + y * pitch + x * bytes, static_cast<size_t>(bytes));
        return word & 0xffffff;
    };
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 0}, {0, 4}, {7, 4}, {3, 2}})
        EXPECT_EQ(texel(x, y), effect_pixels_video(2, x, y) & 0xffffff) << x << "," << y << " format " << format;
    gfx->unlockTexture(texture, 0);
    gfx->releaseTexture(texture);
}

// An opaque picture of a four-frame sequence running over frames 0 to 2: a running frame c shows
// picture c + 1, so the tick picks pictures 1, 2, 3, 1, ...
TEST_F(ModelEffectPixelsTest, ATagPictureShowsTheSequenceFrameOfTheTick)
{
    const uint32_t colours[4] = {0xffffffff, 0xffff0000, 0xff00ff00, 0xff0000ff};
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "textures/SEQ%02d.tga", i);
        data.write(name, test_support::tga_file(4, 4, std::vector<uint32_t>(16, colours[i])));
    }
    restartFiles();
    ModelTag tag;
    tag.kind = TAG_ANIMATE;
    std::snprintf(tag.frameName, sizeof tag.frameName, "%s", "SEQ");
    tag.dollarFlag = 1;
    tag.mode = 0;
    tag.fixedFrame = -1;
    tag.firstFrame = 0;
    tag.frameLimit = 3;
    tag.pointCount = 4;
    tag.points[0] = dvVector(-1.0f, -1.0f, 0.0f);
    tag.points[1] = dvVector(1.0f, -1.0f, 0.0f);
    tag.points[2] = dvVector(1.0f, 1.0f, 0.0f);
    tag.points[3] = dvVector(-1.0f, 1.0f, 0.0f);
    dvModel node;
    node.addTag(tag);
    struct Case {
        uint32_t tick;
        uint32_t colour;
    };
    const Case cases[] = {{0, colours[1]}, {1, colours[2]}, {5, colours[3]}, {6, colours[1]}};
    for (const Case& c : cases) {
        frame_state_bits = c.tick;
        beginSceneAhead(effect_pixels_clear);
        node.drawTags();
        gfx->drawQueuedQuads();
        gfx->endScene();
        const std::vector<uint32_t> pixels = screen();
        EXPECT_EQ(pixels[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)], c.colour) << c.tick;
        EXPECT_EQ(pixels.front(), effect_pixels_clear) << c.tick;
    }
    frame_state_bits = 0;
    release_tag_picture_sources();
}

TEST_F(ModelEffectPixelsTest, ABlackHoleDrawsItsRings)
{
    std::vector<uint32_t> white(16 * 16, 0xffffffff);
    for (const char* name : {"blackhole.png", "blackhole2.png"})
        data.write(std::string("textures/") + name, test_support::png_file(16, 16, white));
    restartFiles();
    SpacePhenomenon hole(phenomenon_black_hole);
    gfx->setPerspective(60.0f, 10.0f, 20000.0f);
    gfx->identityView();
    dvMatrix world;
    world.setTranslation(dvVector(0.0f, 0.0f, 6000.0f));
    gfx->setWorldMatrix(world);
    gfx->beginScene();
    gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_clear, 1.0f, 0);
    hole.draw(false);
    gfx->endScene();
    const std::vector<uint32_t> pixels = screen();
    // Ring 2 (the most opaque) lies 1500 x (10/12)^2 from the centre: about a fifth of the
    // screen's height away at this distance; the centre, inside ring 6, and the corners stay dark.
    int lit = 0;
    for (const uint32_t p : pixels)
        lit += (p & 0xffffff) != 0 ? 1 : 0;
    EXPECT_GT(lit, screen_w * screen_h / 20);
    EXPECT_EQ(pixels.front() & 0xffffff, 0u);
    EXPECT_EQ(pixels.back() & 0xffffff, 0u);
    EXPECT_EQ(pixels[static_cast<size_t>(screen_h / 2 * screen_w + screen_w / 2)] & 0xffffff, 0u);
}

// The jump's flare is a fixed-function draw of a volume texture with three texture coordinates:
// at its widest it lights a square around the node over what was there, and nothing outside.
TEST_F(ModelEffectPixelsTest, TheHyperjumpFlareLightsASquareAroundTheNode)
{
    const std::string white = test_support::dxt1_solid_block(0xffff);
    data.write("textures/hjFlare.dds", test_support::dds_file(0x31545844, 4, 4, 4, 1, false, white + white + white + white));
    restartFiles();
    effects_manager.hjFlareTexture = gfx->loadTexture("hjFlare.dds", 0, TEX_VOLUME | TEX_NO_MIPMAPS, 0, 0);
    ASSERT_GE(effects_manager.hjFlareTexture, 0);
    gfx->setPerspective(60.0f, 10.0f, 20000.0f);
    gfx->identityView();
    dvMatrix world;
    world.setTranslation(dvVector(0.0f, 0.0f, 2000.0f));
    gfx->setWorldMatrix(world);
    gfx->beginScene();
    gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, effect_pixels_clear, 1.0f, 0);
    draw_hyperjump_flare(15);
    gfx->endScene();
    const std::vector<uint32_t> pixels = screen();
    gfx->releaseTexture(effects_manager.hjFlareTexture);
    effects_manager.hjFlareTexture = -1;
    // 800 wide at 2000 ahead: about a third of the screen's height, centred.
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * screen_w + x)] & 0xffffff; };
    const int cx = screen_w / 2;
    const int cy = screen_h / 2;
    const int half = static_cast<int>(400.0f / (2000.0f * std::tan(0.5236f)) * (screen_h / 2));
    for (const auto& [dx, dy] : {std::pair{0, 0}, {half - 3, 0}, {0, half - 3}, {3 - half, 3 - half}})
        EXPECT_EQ(at(cx + dx, cy + dy), 0xffffffu) << dx << "," << dy;
    for (const auto& [dx, dy] : {std::pair{half + 3, 0}, {0, -half - 3}, {cx - 1, cy - 1}})
        EXPECT_EQ(at(cx + dx, cy + dy), 0u) << dx << "," << dy;
}

}  // namespace
