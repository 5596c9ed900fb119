// Particles drawn on the OpenGL device, read back as pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "core/random.h"
#include "effects/lightning.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/sparks.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/texture_entry.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t particle_pixels_black = 0xff000000;
constexpr uint32_t pixels_white = 0xffffffff;

// Screen rectangle, pixels, edges included.
struct PixelBounds {
    // The rectangle starts inside out, so the first corner folded in sets all four edges. If none
    // is, holds() returns false for every pixel on the screen.
    float left = 1e9f;
    float top = 1e9f;
    float right = -1e9f;
    float bottom = -1e9f;
    // One pixel of slack on each side absorbs the difference between fractional projected edges
    // and whole pixel positions.
    bool holds(int x, int y) const { return x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1; }
};

// Each test hands its systems to the global particle_systems list, draws through frame() at a
// clock value it has set, and compares the pixels read back with positions projected on the CPU by
// bounds() or project().
class ParticlePixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        // A fatal assertion leaves only the function it is in, so a failed base SetUp() has to be
        // checked for here before gfx is used.
        if (HasFatalFailure())
            return;
        gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gfx->identityView();
        gfx->identityWorld();
        // A fixed seed and a clock that moves only when a test sets it keep the particles
        // repeatable from run to run.
        game_srand(31);
        platform::effect_clock_fake(1000);
    }

    void TearDown() override
    {
        // The list outlives the test, so systems left in it would be drawn by the next one. They
        // go while the renderer still exists, before the base TearDown().
        particle_systems.deleteAll();
        platform::effect_clock_real();
        GlRendererTest::TearDown();
    }

    int solidTexture(uint32_t argb)
    {
        const int texture = gfx->createTexture(8, 8, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        int format = 0;
        int pitch = 0;
        auto* const bits = static_cast<uint8_t*>(gfx->lockTexture(texture, &format, &pitch));
        EXPECT_NE(bits, nullptr);
        if (bits == nullptr)
            return texture;
        const std::vector<uint32_t> row(8, argb);
        // Rows are copied one at a time because the pitch may be larger than the 8 x 4 = 32 bytes
        // of texels in a row.
        for (int y = 0; y < 8; ++y)
            std::memcpy(bits + y * pitch, row.data(), row.size() * 4);
        gfx->unlockTexture(texture, 0);
        return texture;
    }

    std::vector<uint32_t> frame(uint32_t background)
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, background, 1.0f, 0);
        particle_systems.preUpdateAll();
        particle_systems.updateTransforms();
        particle_systems.updateAll();
        particle_systems.buildAll();
        particle_systems.drawAll();
        gfx->endScene();
        return screen();
    }

    // Where the live sprites of a system fall on the screen; the view and world are identity.
    PixelBounds bounds(const dvParticleSystem& system) const
    {
        PixelBounds b;
        const dvMatrix projection = gfx->projectionMatrix();
        for (size_t i = 0; i < system.sprites.size(); ++i) {
            // sprites[i] belongs to particles[i]; the corners of a dead particle must not widen
            // the rectangle.
            if (!system.particles[i].alive())
                continue;
            for (const dvVector& corner : system.sprites[i].corners) {
                // Corners pass through the system's own transform before the projection. Dividing
                // by w gives -1 to 1, which maps to 0 to screen_w; y is flipped because screen
                // rows grow downwards, so 1 becomes row 0. Nothing guards against w being zero, so
                // systems must stand ahead of the camera.
                const dvVector clip = projection.transform(system.transform.transform(corner));
                const float x = (clip.x / clip.w + 1.0f) / 2.0f * screen_w;
                const float y = (1.0f - clip.y / clip.w) / 2.0f * screen_h;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
        return b;
    }

    // A point of the world on the screen; the view and world are identity.
    void project(const dvVector& point, int& x, int& y) const
    {
        const dvVector clip = gfx->projectionMatrix().transform(point);
        // The cast drops the fraction, so the result can be up to a pixel off the exact position.
        x = static_cast<int>((clip.x / clip.w + 1.0f) / 2.0f * screen_w);
        y = static_cast<int>((1.0f - clip.y / clip.w) / 2.0f * screen_h);
    }

    // Rows are stored one after another from the top. There is no range check, so callers keep x
    // and y on the screen.
    static uint32_t at(const std::vector<uint32_t>& image, int x, int y) { return image[y * screen_w + x]; }
    // In these ARGB values a shift of 16 gives red, 8 green and 0 blue.
    static int channel(uint32_t argb, int shift) { return static_cast<int>(argb >> shift & 0xff); }
};

TEST_F(ParticlePixelsTest, ASparkShowerBrightensOnlyWhereItsSpritesAre)
{
    SparksParams params;
    params.speed = 2.0f;
    params.birthRate = 200.0f;
    params.decaySpeed = 50.0f;
    params.gravity = 0.0f;
    params.size = 0.3f;
    auto* const sparks = new dvSparks(40, dvVector(0.0f, 0.0f, 10.0f), &params, 0, "", 1);
    sparks->texture = solidTexture(pixels_white);
    particle_systems.add(sparks);
    // This frame runs the systems at clock 1000; the one that is measured follows at 1300, after a
    // step of 300.
    frame(particle_pixels_black);
    platform::effect_clock_fake(1300);
    const std::vector<uint32_t> image = frame(particle_pixels_black);
    ASSERT_EQ(sparks->aliveCount, 40);

    const PixelBounds shower = bounds(*sparks);
    int lit = 0;
    int brightest = 0;
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            if (at(image, x, y) == particle_pixels_black)
                continue;
            ++lit;
            brightest = std::max(brightest, channel(at(image, x, y), 16));
            EXPECT_TRUE(shower.holds(x, y)) << x << "," << y;
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_GT(brightest, 150);
}

TEST_F(ParticlePixelsTest, SmokeOverWhiteDarkensIt)
{
    SmokeParams params;
    // Equal minimum and maximum leave no spread in the starting energy.
    params.initEnergyMin = params.initEnergyMax = 20.0f;
    params.birthRate = 100.0f;
    auto* const smoke = new dvSmoke(10, dvVector(0.0f, 0.0f, 10.0f), &params, 1, "", 2);
    smoke->texture = solidTexture(0xff202020);
    particle_systems.add(smoke);
    frame(pixels_white);
    platform::effect_clock_fake(1200);
    const std::vector<uint32_t> image = frame(pixels_white);

    const PixelBounds plume = bounds(*smoke);
    int darkened = 0;
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const uint32_t pixel = at(image, x, y);
            if (pixel == pixels_white)
                continue;
            ++darkened;
            EXPECT_TRUE(plume.holds(x, y)) << x << "," << y;
            EXPECT_LT(channel(pixel, 8), 255);
        }
    }
    EXPECT_GT(darkened, 100);
    // The plume's origin lies on the view axis, so it projects to the centre of the screen, where
    // the white must have dropped below half brightness.
    EXPECT_LT(channel(at(image, screen_w / 2, screen_h / 2), 8), 128);
}

TEST_F(ParticlePixelsTest, AdditiveAndBlendedBatchesDrawInTheOrderTheyFirstAppear)
{
    const int red = solidTexture(0xffff0000);
    const int blue = solidTexture(0xff0000ff);
    for (const auto& [blend, texture] : {std::pair{0, red}, std::pair{1, blue}}) {
        auto* const square = new dvParticleSystem(1, dvVector(0.0f, 0.0f, 10.0f), blend, "", 0);
        square->init();
        square->texture = texture;
        Particle& p = square->particles[0];
        p.alpha = 255.0f;
        p.size = 4.0f;
        p.colour = 0xffffffff;
        particle_systems.add(square);
    }
    // Drawn the other way round, the red square would add to the blue one and leave red in the
    // centre pixel, so the exact blue below proves the order.
    const std::vector<uint32_t> image = frame(particle_pixels_black);
    // The opaque blended square, drawn second, covers the red one added before it.
    EXPECT_EQ(at(image, screen_w / 2, screen_h / 2), 0xff0000ffu);
    EXPECT_EQ(at(image, 2, 2), particle_pixels_black);
}

// The bright pixels joined to the emitter's reach down to the lowest end of the bolt.
TEST_F(ParticlePixelsTest, ALightningBoltIsAConnectedBrightPathFromTheEmitterToTheGround)
{
    LightningParams params;
    params.groundHeight = -6.0f;
    params.halfWidth = 0.15f;
    params.segmentMin = 1.0f;
    params.segmentMax = 2.0f;
    auto* const bolt = new dvLightning(dvVector(0.0f, 6.0f, 30.0f), &params, 0, "", 19);
    bolt->texture = solidTexture(pixels_white);
    particle_systems.add(bolt);
    const std::vector<uint32_t> image = frame(particle_pixels_black);
    // This also guarantees that front() below has a node to return.
    ASSERT_GT(bolt->bolt.nodes.size(), 3u);

    const auto bright = [&](int x, int y) {
        // The range test comes before at(), which lets the flood step past the screen's edges
        // without reading outside the image.
        return x >= 0 && y >= 0 && x < screen_w && y < screen_h && channel(at(image, x, y), 16) > 128;
    };
    int rootX = 0;
    int rootY = 0;
    project(bolt->bolt.nodes.front().position, rootX, rootY);
    int lowest = 0;
    for (const RibbonNode& node : bolt->bolt.nodes) {
        int x = 0;
        int y = 0;
        project(node.position, x, y);
        // Rows grow downwards, so the lowest end of the bolt has the largest y.
        lowest = std::max(lowest, y);
    }
    // Flood the bright pixels from the root's.
    std::vector<bool> seen(image.size(), false);
    std::deque<std::pair<int, int>> open;
    // The search starts from a window of 5 x 4 pixels, since the projected root is truncated and
    // may miss the bolt's bright pixels slightly.
    for (int dy = -1; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (bright(rootX + dx, rootY + dy))
                open.emplace_back(rootX + dx, rootY + dy);
        }
    }
    ASSERT_FALSE(open.empty()) << "nothing bright at the emitter";
    int reached = 0;
    while (!open.empty()) {
        const auto [x, y] = open.front();
        open.pop_front();
        // A pixel can be queued several times by its neighbours. Testing it here, when it is taken
        // out, expands it only once, so the loop ends.
        if (!bright(x, y) || seen[y * screen_w + x])
            continue;
        seen[y * screen_w + x] = true;
        reached = std::max(reached, y);
        // Diagonal neighbours count as joined, so a thin slanting bolt is not taken for a broken
        // one.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                open.emplace_back(x + dx, y + dy);
        }
    }
    EXPECT_GE(reached, lowest - 2);
    // The bolt has to span over a quarter of the screen's height; otherwise a very short one would
    // pass the reach check trivially.
    EXPECT_GT(lowest - rootY, screen_h / 4);
    EXPECT_EQ(at(image, 2, 2), particle_pixels_black);
}

}  // namespace
