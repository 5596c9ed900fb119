// The draw effects of a model tree on a renderer that keeps the alpha ramp in memory: how an
// effect starts, runs on its clock and ends, and what the ramp holds at each level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/shader_particles.h"
#include "model/draw_effects.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "platform/gpu/device_types.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

namespace gpu = platform::gpu;

// A global, because model_effect_clock is a plain function pointer: the lambda stored in it can
// capture nothing and must reach the time this way. It counts milliseconds.
uint32_t effect_test_now = 0;

// One ramp texture of the format the test chooses, 256 texels in a row.
class RampGfx : public mesh_test::MeshTestGfx {
public:
    // The requested format is ignored in favour of the `format` member, which gives 512 bytes for
    // 256 texels of a1r5g5b5 and 1024 otherwise. The 0x11 fill makes texels that nobody wrote
    // recognisable, and the handle is 7 each time, the number the ramp tests pass in.
    int createTexture(int width, int height, const char*, int, uint32_t) override
    {
        ++texturesMade;
        texels.assign(static_cast<size_t>(width * height * (format == gpu::fmt_a1r5g5b5 ? 2 : 4)), 0x11);
        return 7;
    }
    // The pitch is the size of the whole buffer, which is right only because the ramp has a single
    // row.
    void* lockTexture(int, int* outFormat, int* pitch) override
    {
        *outFormat = format;
        *pitch = static_cast<int>(texels.size());
        return texels.data();
    }
    int unlockTexture(int, int) override { return 0; }

    // Texels are little-endian, so alpha sits in the last byte. For a1r5g5b5 that byte also holds
    // colour bits, so 255 means all of its bits are set and 0 that none are, not just the alpha
    // bit.
    uint8_t alpha(int i) const { return format == gpu::fmt_a1r5g5b5 ? texels[i * 2 + 1] : texels[i * 4 + 3]; }

    // Set this before createTexture: the buffer size, the format reported by the lock and the byte
    // read by alpha() all follow from it.
    int format = gpu::fmt_a8r8g8b8;
    int texturesMade = 0;
    std::vector<uint8_t> texels;
};

// A node with a unit-box mesh of one material; `withChild` adds an owned child like it.
std::unique_ptr<dvModel> effect_test_tree(bool withChild)
{
    auto make = [] {
        auto* node = new dvModel();
        auto* mesh = new dvMesh();
        mesh->addRef();
        mesh->boxMin = {-0.5f, -0.5f, -0.5f};
        mesh->boxMax = {0.5f, 0.5f, 0.5f};
        mesh->materialCount = 1;
        MeshMaterial material{};
        for (int32_t& texture : material.texture)
            texture = -1;
        material.opacity = 1.0f;
        mesh->materials.push_back(material);
        node->mesh = mesh;
        // Given by hand, as no loader runs here to work it out from the box.
        node->boundsDiagonal = 1.0f;
        return node;
    };
    std::unique_ptr<dvModel> root(make());
    if (withChild) {
        dvModel* const child = make();
        root->children[0] = child;
        root->childCount = 1;
        child->parent = root.get();
    }
    return root;
}

class DrawEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        effect_test_now = 1000;
        model_effect_clock = [] { return effect_test_now; };
    }
    void TearDown() override
    {
        // The loop walks a copy of the list, because destroying an effect changes the manager's
        // own list and would upset an iteration over it.
        for (dvFastEffect* const effect : std::vector<dvFastEffect*>(effects_manager.effects))
            effects_manager.destroyEffect(effect);
        model_effect_clock = saved;
        ShaderMgr::instance()->renderQueue.clear();
    }

    // Moves the clock to `seconds` after `from` and draws the tree.
    void drawAt(dvModel& model, uint32_t from, float seconds)
    {
        // The time is absolute, not added to the last draw: calls with the same `from` and 1.5,
        // then 3.0 seconds, land 1500 and 3000 ms after it.
        effect_test_now = from + static_cast<uint32_t>(seconds * 1000.0f);
        model.draw(true, true, 0.0f, true, true);
    }

    // Initialised when the fixture is constructed, which is before SetUp swaps the clock, so it
    // keeps the real one for TearDown to restore.
    uint32_t (*saved)() = model_effect_clock;
    RampGfx gfx;
    mesh_test::ScopedMeshRenderer scoped{&gfx};
};

TEST_F(DrawEffectsTest, SetEffectStartsHoldsAndPhasesEveryNodeByMode)
{
    // Modes 1 to 3 start at the current clock, 1000, and drop the hold. Modes 4 to 6 get start 0
    // and stay held until a draw starts them. Mode 0 clears the hold and the phase but keeps the
    // old start, and mode 7 is stored without touching any of the three.
    struct Case {
        int mode;
        uint32_t start;
        bool hold;
        int phase;
    };
    // Before each call: start 5, hold set, phase 9.
    const Case cases[] = {
        {0, 5, false, 0},    {1, 1000, false, 9}, {2, 1000, false, 1}, {3, 1000, false, 2},
        {4, 0, true, 2},     {5, 0, true, 1},     {6, 0, true, 1},     {7, 5, true, 9},
    };
    for (const Case& c : cases) {
        std::unique_ptr<dvModel> tree = effect_test_tree(true);
        for (dvModel* node : {tree.get(), tree->children[0]}) {
            // Start 5 and phase 9 are values that no mode writes, so finding them afterwards
            // proves that the field was left alone.
            node->effectStart = 5;
            node->effectHold = true;
            node->effectPhase = 9;
        }
        tree->setEffect(c.mode, 100.0f, 100, "particle_fire1.tga", true, true, nullptr);
        for (const dvModel* node : {tree.get(), tree->children[0]}) {
            EXPECT_EQ(node->effectMode, c.mode);
            EXPECT_EQ(node->effectStart, c.start) << c.mode;
            EXPECT_EQ(node->effectHold, c.hold) << c.mode;
            EXPECT_EQ(node->effectPhase, c.phase) << c.mode;
            EXPECT_EQ(node->effectFlags, effect_y_axis | effect_reversed) << c.mode;
            EXPECT_EQ(node->effectPercent(), 100);
        }
    }
}

TEST_F(DrawEffectsTest, AlphaRampLevelsInBothFormats)
{
    struct Case {
        int format;
        int level;
        bool reversed;
        std::vector<uint8_t> first;  // texels 0..7
        uint8_t rest;                // texels 8..255
    };
    // At level 5 the 8-bit texels match 255 * (5 - i) / 10 cut to whole numbers: 127.5 gives 127,
    // then 102, 76, 51, 25 and 0. Reversed, they match 255 * (5 + i) / 10 up to 255, so both
    // directions begin at 127. With one alpha bit there is no slope: texels 0 to 5 are on one side
    // of the edge and the rest on the other.
    const Case cases[] = {
        {gpu::fmt_a8r8g8b8, 0, false, {0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {gpu::fmt_a8r8g8b8, 0, true, {255, 255, 255, 255, 255, 255, 255, 255}, 255},
        {gpu::fmt_a8r8g8b8, 5, false, {127, 102, 76, 51, 25, 0, 0, 0}, 0},
        {gpu::fmt_a8r8g8b8, 5, true, {127, 153, 178, 204, 229, 255, 255, 255}, 255},
        {gpu::fmt_a1r5g5b5, 5, false, {255, 255, 255, 255, 255, 255, 0, 0}, 0},
        {gpu::fmt_a1r5g5b5, 5, true, {0, 0, 0, 0, 0, 0, 255, 255}, 255},
    };
    for (const Case& c : cases) {
        gfx.format = c.format;
        // A new texture for each case brings back the 0x11 fill, so no result can be left over
        // from the case before.
        gfx.createTexture(256, 1, "ramp", c.format, 0);
        fill_alpha_ramp(7, c.level, c.reversed);
        EXPECT_EQ(last_ramp_level, c.level);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(gfx.alpha(i), i < 8 ? c.first[static_cast<size_t>(i)] : c.rest)
                << "format " << c.format << " level " << c.level << " reversed " << c.reversed << " texel " << i;
    }

    gfx.format = gpu::fmt_x8r8g8b8;  // neither ramp format: left as it is
    gfx.createTexture(256, 1, "ramp", gfx.format, 0);
    fill_alpha_ramp(7, 100, false);
    // Byte 3 is where alpha would be in texel 0; it still holds the fill from createTexture.
    EXPECT_EQ(gfx.texels[3], 0x11);
}

TEST_F(DrawEffectsTest, UniformRampClampsTheFraction)
{
    struct Case {
        int format;
        float fraction;
        uint8_t alpha;
    };
    // The 8-bit results are 255 times the fraction, clamped and cut: 0.5 gives 127.5 and so 127.
    // With one alpha bit a texel is either on or off: 0.01 still counts as on, while 0.001, about
    // a quarter of one 8-bit step, is off.
    const Case cases[] = {
        {gpu::fmt_a8r8g8b8, 0.5f, 127}, {gpu::fmt_a8r8g8b8, 2.0f, 255}, {gpu::fmt_a8r8g8b8, -1.0f, 0},
        {gpu::fmt_a1r5g5b5, 0.01f, 255}, {gpu::fmt_a1r5g5b5, 0.001f, 0},
    };
    for (const Case& c : cases) {
        gfx.format = c.format;
        gfx.createTexture(256, 1, "ramp", c.format, 0);
        fill_alpha_uniform(7, c.fraction);
        EXPECT_EQ(gfx.alpha(0), c.alpha) << c.fraction;
        EXPECT_EQ(gfx.alpha(255), c.alpha) << c.fraction;
    }
}

TEST_F(DrawEffectsTest, ACloakFadesOverItsDurationAndEndsOnlyAfterIt)
{
    std::unique_ptr<dvModel> tree = effect_test_tree(true);
    tree->setEffectDuration(3.0f);
    tree->setEffect(2, 100.0f, 100, "particle_silver.tga", false, false, nullptr);
    const uint32_t start = effect_test_now;

    drawAt(*tree, start, 0.0f);
    // setEffect left the phase at 1, and the first draw added 16, which marks the effect as
    // running.
    EXPECT_EQ(tree->effectPhase, 17);
    EXPECT_EQ(last_ramp_level, 255);
    EXPECT_EQ(gfx.texturesMade, 1);
    for (const dvModel* node : {tree.get(), tree->children[0]}) {
        EXPECT_TRUE(node->electricity);
        EXPECT_TRUE(node->effectActive);
    }
    EXPECT_TRUE(ShaderMgr::instance()->renderQueue.empty()) << "an effect mode skips the normal draw";

    drawAt(*tree, start, 1.5f);
    // Half of the three seconds are gone, so the level has dropped from 255 to 255 * 0.5 = 127.
    EXPECT_EQ(last_ramp_level, 127);
    EXPECT_FLOAT_EQ(tree->effectProgress(), 0.5f);

    drawAt(*tree, start, 3.0f);
    EXPECT_EQ(tree->effectPhase, 17) << "the end needs t > d";
    // One tenth of a second past the duration the running mark goes, and the phase falls from 17
    // back to 1.
    drawAt(*tree, start, 3.1f);
    EXPECT_EQ(tree->effectPhase, 1);
    EXPECT_EQ(tree->effectMode, 2) << "a cloak stays set";
    for (const dvModel* node : {tree.get(), tree->children[0]}) {
        EXPECT_FALSE(node->electricity);
        EXPECT_FALSE(node->effectActive);
    }
    // No draw is needed, as the progress is worked out from the clock when asked for: 6000 ms of
    // 3000 is 2.0. Callers that want a fraction must clamp it themselves.
    effect_test_now = start + 6000;
    EXPECT_FLOAT_EQ(tree->effectProgress(), 2.0f) << "progress is not clamped";
    EXPECT_EQ(gfx.texturesMade, 1) << "one ramp for the tree";
}

TEST_F(DrawEffectsTest, UncloakingAndBeamingDownEndByThemselves)
{
    struct Case {
        int mode;
        int endMode;
    };
    // Modes 3 and 4 fall back to mode 0 when their time is up, while 5 and 6 keep their mode and
    // leave only the running phase.
    const Case cases[] = {{3, 0}, {4, 0}, {5, 5}, {6, 6}};
    for (const Case& c : cases) {
        std::unique_ptr<dvModel> tree = effect_test_tree(false);
        tree->setEffectDuration(1.0f);
        tree->setEffect(c.mode, 100.0f, 100, "particle_fire1.tga", false, false, nullptr);
        if (c.mode >= 4) {
            EXPECT_FLOAT_EQ(tree->effectProgress(), 0.0f) << "held until drawn, mode " << c.mode;
        }
        // The decay ends only with electricity or a transporter on as well.
        if (c.mode == 6)
            tree->setElectricityTree(true);
        // Half a second passes before the first draw. The held modes count from that draw and have
        // run 1.5 s at the second one; mode 3 counts from setEffect and has run 2 s. Either way
        // the one-second duration is over.
        const uint32_t start = effect_test_now + 500;
        drawAt(*tree, start, 0.0f);
        EXPECT_GT(tree->effectPhase, 16) << c.mode;
        drawAt(*tree, start, 1.5f);
        EXPECT_EQ(tree->effectMode, c.endMode) << c.mode;
        EXPECT_LT(tree->effectPhase, 16) << c.mode;
        EXPECT_FALSE(tree->transporterOn) << c.mode;
    }
}

// The transporter clock runs down only in a skinned tree's beaming pass: a clone of a skinned
// tree keeps the flag, so its pass runs.
TEST_F(DrawEffectsTest, BeamingRunsItsPassOnACloneOfASkinnedTree)
{
    for (const bool skinned : {true, false}) {
        std::unique_ptr<dvModel> source = effect_test_tree(true);
        // Set on the source alone and before the copy, so the clone can have the flag only by
        // inheriting it.
        source->skinned = skinned;
        dvModel clone(*source);
        ASSERT_EQ(clone.skinned, skinned);
        clone.setEffect(4, 100.0f, 100, "particle_fire1.tga", false, false, nullptr);
        const uint32_t start = effect_test_now;
        drawAt(clone, start, 0.0f);
        ASSERT_TRUE(clone.transporterOn);
        EXPECT_EQ(std::count_if(clone.effectList.begin(), clone.effectList.end(),
                      [](dvFastEffect* e) { return dynamic_cast<dvFastTransporterFX*>(e) != nullptr; }),
            1)
            << "the beam's sparkle follows the node";
        drawAt(clone, start, 1.0f);
        // The transporter time starts at 3.5. One second of beaming brings the skinned clone to
        // 2.5, while the other clone's time does not move.
        EXPECT_FLOAT_EQ(clone.transporterTime, skinned ? 2.5f : 3.5f) << skinned;
    }
}

TEST_F(DrawEffectsTest, SetEffectZeroClearsThePhaseButLeavesTheFlags)
{
    std::unique_ptr<dvModel> tree = effect_test_tree(false);
    tree->setEffect(2, 100.0f, 100, "particle_silver.tga", false, false, nullptr);
    // The draw brings the effect into its running phase first, so that mode 0 has something to
    // clear. Passing the current time with 0 seconds leaves the clock where it is.
    drawAt(*tree, effect_test_now, 0.0f);
    tree->setEffect(0, 100.0f, 100, "particle_silver.tga", false, false, nullptr);
    EXPECT_EQ(tree->effectPhase, 0);
    EXPECT_TRUE(tree->electricity);
    EXPECT_TRUE(tree->effectActive);
}

// The hyperspace flare grows to 800 at step 15 and fades to nothing by step 31; its alpha rounds
// a half to the even neighbour.
TEST(HyperjumpFlareTest, SizeAndAlphaFollowTheStep)
{
    struct Case {
        int c;
        float halfSize;
        uint32_t alpha;
    };
    // The half sizes match 400 * sin((c + 1) * pi / 32), which peaks at step 15 and is zero at 31.
    // The alphas match 255 * (31 - c) / 32: step 1 gives 239.06 and so 239, and step 15 gives
    // exactly 127.5, which goes to the even 128.
    const Case cases[] = {{1, 78.036f, 239}, {15, 400.0f, 128}, {16, 398.074f, 120}, {31, 0.0f, 0}};
    for (const Case& c : cases) {
        FlareVertex corners[4];
        hyperjump_flare_corners(10.0f, 20.0f, 300.0f, c.c, 0.25f, corners);
        // The quad is centred on (10, 20), so corner 0 lies half a size to the left and corner 2
        // half a size further along y.
        EXPECT_NEAR(corners[0].x, 10.0f - c.halfSize, 0.01f) << c.c;
        EXPECT_NEAR(corners[2].y, 20.0f + c.halfSize, 0.01f) << c.c;
        for (const FlareVertex& v : corners) {
            // Alpha is the top byte of the colour; the flare fades through it alone, and the three
            // bytes below stay white.
            EXPECT_EQ(v.colour >> 24, c.alpha) << c.c;
            EXPECT_EQ(v.colour & 0xFFFFFFu, 0xFFFFFFu);
            EXPECT_FLOAT_EQ(v.z, 300.0f);
            EXPECT_FLOAT_EQ(v.w, 0.25f);
        }
        EXPECT_FLOAT_EQ(corners[1].u, 1.0f);
        EXPECT_FLOAT_EQ(corners[3].v, 1.0f);
    }
}

}  // namespace
