// The post pass and the manager's own draws: flashes, the hyperjump, beams, sun flares and star
// streaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "effects/effects_manager.h"
#include "fast_effects_fixture.h"
#include "platform/gpu/device_types.h"
#include "render/scene_light.h"
#include "render/shader_program.h"

namespace effects_test {
namespace {

using ScreenPassTest = FastEffectsTest;

// The overlay alpha (0..255) the post pass at `ms` draws, or -1 when it draws none.
int overlay_alpha_at(uint64_t ms, ShaderProgram* screen)
{
    // Alpha is never negative in a real draw, so -1 marks a pass that left overlayColor alone.
    // Without this reset, the colour of an earlier flash would still be in the effect and count as
    // a new draw.
    effects_manager.screenProgram->effect()->set_vector("overlayColor", std::array<float, 4>{-1, -1, -1, -1}.data());
    platform::effect_clock_fake(ms);
    effects_manager.postPass();
    const float alpha = screen->effect()->value("overlayColor")[3];
    // Adding 0.5 rounds to the nearest step: an alpha of 0.5 gives 127.5 + 0.5, which is 128.
    return alpha < 0.0f ? -1 : static_cast<int>(alpha * 255.0f + 0.5f);
}

// White holds full strength for the first half and fades over the second: at 4500 of 6000 ms,
// (6000 - 4500) / 3000 leaves 0.5, or 128. Red fades from the start: 125 of 250 ms leaves half,
// and 225 leaves a tenth. The red expectations, 127 and 25, are 127.5 and 25.5 cut down to whole
// steps.
TEST_F(ScreenPassTest, FlashesStayOpaqueForHalfTheirLengthOrFadeLinearly)
{
    struct Case {
        const char* what;
        bool white;
        float duration;
        uint64_t after;
        int alpha;
    };
    const Case cases[] = {
        {"white, first half", true, 6000.0f, 2999, 255},
        {"white, halfway", true, 6000.0f, 3000, 255},
        {"white, three quarters", true, 6000.0f, 4500, 128},
        {"white, over", true, 6000.0f, 6000, -1},
        {"red, halfway", false, 250.0f, 125, 127},
        {"red, near the end", false, 250.0f, 225, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        at(20000);
        effects_manager.postPass();
        if (c.white)
            effects_manager.startWhiteFlash(c.duration);
        else
            effects_manager.startRedFlash(c.duration);
        EXPECT_EQ(overlay_alpha_at(20000 + c.after, effects_manager.screenProgram), c.alpha);
        // The longest flash ends at 26000, so a pass at 40000 lets each one run out before the
        // next case begins.
        overlay_alpha_at(40000, effects_manager.screenProgram);
    }
}

TEST_F(ScreenPassTest, ARedFlashStartedAgainRestartsAtFullStrength)
{
    at(20000);
    effects_manager.startRedFlash(250.0f);
    // 200 of the 250 ms are gone here, so the first flash is down to a fifth of its strength. The
    // second start comes at the same millisecond and must not inherit that.
    overlay_alpha_at(20200, effects_manager.screenProgram);
    effects_manager.startRedFlash(250.0f);
    EXPECT_EQ(overlay_alpha_at(20200, effects_manager.screenProgram), 255);
}

// An alpha test the scene left on would cut the flash away: the overlay turns it off for its
// draw and puts it back after.
TEST_F(ScreenPassTest, AFlashDrawsWithTheAlphaTestOffAndPutsItBack)
{
    gfx->device->set_render_state(platform::gpu::rs_alphatestenable, 1);
    at(20000);
    effects_manager.startWhiteFlash(1000.0f);
    recorder()->clear_calls();
    at(20100);
    effects_manager.postPass();
    // The recorder writes states by number, and 15 is rs_alphatestenable. Comparing positions in
    // the call list proves that the state was off before the draw, not merely at some time.
    const int off = indexOf("set_render_state 15 0");
    const int draw = indexOf("draw_primitive");
    ASSERT_NE(off, -1);
    ASSERT_NE(draw, -1);
    EXPECT_LT(off, draw);
    const std::vector<std::string>& all = allCalls();
    // The search begins at the draw, so only a switch back on that follows it counts.
    EXPECT_NE(std::find(all.begin() + draw, all.end(), "set_render_state 15 1"), all.end());
    // The recorded call shows that the state was written; reading the device shows that it is
    // still on when the pass has ended.
    uint32_t enabled = 0;
    gfx->device->get_render_state(platform::gpu::rs_alphatestenable, &enabled);
    EXPECT_EQ(enabled, 1u);
}

// The matrix is set once per case, so the jump is active for a single pass. That pass draws the
// tunnel and clears hyperjumpActive, while the flash runs on by its own frame count.
TEST_F(ScreenPassTest, AOneFrameJumpFlashesForThirtyThreeFramesAndDrawsTheTunnelOnce)
{
    struct Case {
        bool hyperspaceEffects;
        int tunnelDraws;
        int flashFrames;
    };
    // Three layers and, with the effects on, the glow of the innermost.
    for (const Case& c : {Case{true, 4, 33}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.hyperspaceEffects);
        effects_manager.setHyperspaceEffects(c.hyperspaceEffects);
        // The manager outlives each case, so the count and the flag left by the previous jump are
        // reset by hand.
        effects_manager.hyperjump_flash_count = 0;
        effects_manager.hyperjump_was_active = false;
        effects_manager.setHyperjumpMatrix(dvMatrix());
        recorder()->clear_calls();
        int flashFrames = 0;
        // Forty frames are more than the 33 expected, so the loop also sees the flash end. Each
        // frame adds 1 if an overlay was drawn and 0 if not.
        for (int frame = 0; frame < 40; ++frame)
            flashFrames += overlay_alpha_at(30000 + 20 * static_cast<uint64_t>(frame), effects_manager.screenProgram) >= 0;
        EXPECT_EQ(static_cast<int>(calls("draw_indexed_primitive_up").size()), c.tunnelDraws);
        EXPECT_EQ(calls("stretch_rect").empty(), false) << "the blur runs whatever the setting";
        EXPECT_FALSE(effects_manager.hyperjumpActive);
        EXPECT_EQ(flashFrames, c.flashFrames);
    }
    // The last case leaves the effects off; they go back on because the manager is shared.
    effects_manager.setHyperspaceEffects(true);
}

TEST_F(ScreenPassTest, TheTunnelClockWrapsInsteadOfOverflowing)
{
    // Only 10 ms of room is left in the 32-bit counter, and the two passes below are 100 ms apart.
    // The clock must come out under 341000 ms.
    effects_manager.tunnel_scroll_ms = std::numeric_limits<uint32_t>::max() - 10;
    at(50000);
    effects_manager.postPass();
    effects_manager.setHyperjumpMatrix(dvMatrix());
    at(50100);
    effects_manager.postPass();
    EXPECT_LT(effects_manager.tunnel_scroll_ms, 1000u * 341u);
}

// Age counts from the first real draw, not from addBeam, and life is that age over 500 ms: 490 ms
// gives 0.98. At 510 ms the beam is past its end, and drawBeams removes it from the list.
TEST_F(ScreenPassTest, ABeamLivesHalfASecondFromItsFirstDraw)
{
    effects_manager.addBeam(dvVector(0, 0, 0), dvVector(0, 0, 10), 3);
    at(60000);
    effects_manager.drawBeams(true);
    // -1 means not drawn yet. If the skipped draw stored a time here, the beam would lose part of
    // its half second unseen.
    EXPECT_EQ(effects_manager.beams[0].firstDrawTime, -1.0f) << "a skipped draw neither draws nor ages";
    EXPECT_EQ(draws(), 0u);
    effects_manager.drawBeams(false);
    ShaderProgram* const laser = effects_manager.laserProgram;
    EXPECT_EQ(value(laser, "life"), 0.0f);
    EXPECT_EQ(value(laser, "beamlength"), 10.0f);
    EXPECT_EQ(value(laser, "size"), 3.0f);
    at(60490);
    effects_manager.drawBeams(false);
    EXPECT_EQ(effects_manager.beams.size(), 1u);
    EXPECT_NEAR(value(laser, "life"), 0.98f, 1e-3f);
    at(60510);
    effects_manager.drawBeams(false);
    EXPECT_TRUE(effects_manager.beams.empty());
}

// The streak is half the speed, capped at 1500: 4000 would give 2000 and is cut, while 2000 gives
// 1000.
TEST_F(ScreenPassTest, StreaksFollowHalfTheSpeedUpToFifteenHundred)
{
    struct Case {
        float speed;
        float streak;
    };
    const dvVector star(0.0f, 0.0f, 100.0f);
    for (const Case& c : {Case{4000.0f, 1500.0f}, Case{2000.0f, 1000.0f}}) {
        effects_manager.drawStarStreaks(dvVector(0.0f, 0.0f, c.speed), &star, 1);
        EXPECT_FLOAT_EQ(value(effects_manager.flareProgram, "viewSpeed", 2), c.streak);
    }
    recorder()->clear_calls();
    const dvVector stars[3] = {star, star, star};
    // A zero speed still draws every star.
    effects_manager.drawStarStreaks(dvVector(), stars, 3);
    EXPECT_EQ(draws(), 3u) << "one quad per star";
}

// Puts the light straight ahead on +z, with a projection whose w equals z, so the sign of the
// light's z alone decides whether the sun is in front of the viewer.
class SunFlareTest : public ScreenPassTest {
protected:
    void SetUp() override
    {
        ScreenPassTest::SetUp();
        SceneLight::instance()->setDirection(dvVector(0.0f, 0.0f, 1.0f));
        dvMatrix projection;
        projection.m[2][3] = 1.0f;  // w = z: ahead of the viewer is positive
        projection.m[3][3] = 0.0f;
        gfx->setProjectionMatrix(projection);
    }
    void TearDown() override
    {
        // The light is reached through one shared instance, so the direction set for these tests
        // must not stay behind for others.
        SceneLight::instance()->setDirection(dvVector(1.0f, 1.0f, 0.0f));
        ScreenPassTest::TearDown();
    }
};

// Alpha is the seen share over 0.065, limited to 1, times 0.5: 0.0325 gives 0.25, 0.065 gives 0.5,
// and 0.2 is held at 0.5.
TEST_F(SunFlareTest, TheFlaresFadeByTheShareOfTheGlowSeenLastFrame)
{
    struct Case {
        const char* what;
        double share;
        float alpha;
    };
    const Case cases[] = {{"a quarter hidden of 6.5 %", 0.0325, 0.25f}, {"all of it", 0.065, 0.5f}, {"more", 0.2, 0.5f}};
    const double pixels = 1024.0 * 768.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The occlusion answer is a pixel count, so the share is turned into pixels of a 1024 by
        // 768 screen: 0.0325 of 786432 is 25559.
        recorder()->set_occlusion_answer(static_cast<uint32_t>(pixels * c.share + 0.5), true);
        // The first call issues the query and the second uses its answer, so a single draw would
        // still show the alpha of the case before.
        effects_manager.drawSunFlares(dvMatrix());
        effects_manager.drawSunFlares(dvMatrix());
        EXPECT_NEAR(value(effects_manager.flareProgram, "alpha"), c.alpha, 1e-3f);
    }
}

TEST_F(SunFlareTest, AnUnansweredQueryKeepsTheLastAnswerAndASunBehindDrawsNothing)
{
    recorder()->set_occlusion_answer(static_cast<uint32_t>(1024 * 768 * 0.065), true);
    effects_manager.drawSunFlares(dvMatrix());
    effects_manager.drawSunFlares(dvMatrix());
    // False makes the query report that it is not ready. The zero beside it must not be taken as a
    // hidden sun, so the flares still draw from the full answer above.
    recorder()->set_occlusion_answer(0, false);
    recorder()->clear_calls();
    effects_manager.drawSunFlares(dvMatrix());
    EXPECT_EQ(draws(), 9u) << "the glow and eight flares, without waiting";
    // With w equal to z, this direction gives a negative w, which places the sun behind the
    // viewer.
    SceneLight::instance()->setDirection(dvVector(0.0f, 0.0f, -1.0f));
    recorder()->clear_calls();
    effects_manager.drawSunFlares(dvMatrix());
    EXPECT_EQ(draws(), 0u);
}

}  // namespace
}  // namespace effects_test
