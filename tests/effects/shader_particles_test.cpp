// The fast particle effects: their time, regeneration and retirement, drawing from a capture,
// the settings of the shader particle classes, and the shield flash and impacts.
#include <gtest/gtest.h>

#include <memory>

#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "fast_effects_fixture.h"
#include "render/shader_program.h"

namespace effects_test {
namespace {

// Gives the tests direct control of the timing values that the base class works with. A
// regenSeconds of -1 means no timer, so regenerate then stays as it was passed in.
class TimedParticles final : public dvFastParticles {
public:
    TimedParticles(int count, float life, float regenSeconds, bool regen) : dvFastParticles(count)
    {
        lifetime = life;
        regenTimer = regenSeconds;
        regenerate = regen;
    }
};

using FastParticlesTest = FastEffectsTest;

// Compares addresses only, so it does not touch the effects in the list.
bool retired(const dvFastEffect* effect)
{
    for (const dvFastEffect* const r : effects_manager.retiredEffects) {
        if (r == effect)
            return true;
    }
    return false;
}

// Updates in equal steps until the effect retires; the effect time at that update, or -1.
float retirement_time(dvFastParticles& effect, float step, int steps)
{
    // The step limit ends the loop for effects that do not retire. With 200 steps of 0.25 s they
    // are watched for 50 s.
    for (int i = 0; i < steps; ++i) {
        effect.update(step);
        if (retired(&effect))
            return effect.time;
    }
    return -1.0f;
}

// An effect retires at the first update later than the end of regeneration plus twice its life.
// The first case gives 3.5 + 2 * 2 = 7.5, so in steps of 0.5 it goes at 8.0. Without regeneration
// the count starts at 0: 2 * 0.3 = 0.6, reached at 0.75. A paused effect, or one that regenerates
// without a timer, stays.
TEST_F(FastParticlesTest, RegenerationAndLifetimeDecideWhenAnEffectRetires)
{
    struct Case {
        const char* what;
        float life;
        float regenSeconds;
        bool regen;
        bool paused;
        float step;
        float retiredAt;
    };
    const Case cases[] = {
        {"regenerates 3.5 s, lives 2 s", 2.0f, 3.5f, true, false, 0.5f, 8.0f},
        {"never regenerates, lives 0.3 s", 0.3f, -1.0f, false, false, 0.25f, 0.75f},
        {"paused", 0.3f, -1.0f, false, true, 0.25f, -1.0f},
        {"regenerates for ever", 0.3f, -1.0f, true, false, 0.25f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimedParticles effect(10, c.life, c.regenSeconds, c.regen);
        effect.paused = c.paused;
        EXPECT_NEAR(retirement_time(effect, c.step, 200), c.retiredAt, 1e-4f);
        // The effect is a local of this pass through the loop. Its address must leave the list
        // before it is destroyed, or the next effect, which may get the same address, would look
        // retired at once.
        effects_manager.retiredEffects.clear();
    }
}

TEST_F(FastParticlesTest, RegenerationStopsAtTheUpdateThatRunsTheTimerOut)
{
    TimedParticles effect(10, 2.0f, 3.5f, true);
    // Six steps reach 3.0 s, still short of the 3.5 s timer; the seventh lands exactly on it and
    // ends regeneration. stopTime keeps that moment, from which the remaining life is counted.
    for (int i = 0; i < 6; ++i)
        effect.update(0.5f);
    EXPECT_TRUE(effect.regenerate);
    effect.update(0.5f);
    EXPECT_FALSE(effect.regenerate);
    EXPECT_FLOAT_EQ(effect.stopTime, 3.5f);
}

// The particles of all effects are drawn from one buffer with room for 10000, so a larger count
// would draw past its end.
TEST_F(FastParticlesTest, AParticleCountPastTheSharedBufferIsClamped)
{
    EXPECT_EQ(TimedParticles(25000, 1.0f, -1.0f, true).particleCount, 10000);
    EXPECT_EQ(TimedParticles(25, 1.0f, -1.0f, true).particleCount, 25);
}

// With useCapturedTransform set, render needs a capture made since the last draw and in the view
// that is current now. Otherwise it draws nothing, which keeps an effect from appearing at an old
// place when its owner was not drawn.
TEST_F(FastParticlesTest, ACapturedEffectDrawsOnlyAFreshCaptureInItsOwnView)
{
    struct Case {
        const char* what;
        bool capture;
        int captureView;
        int drawView;
        size_t draws;
    };
    const Case cases[] = {
        {"captured and drawn in view 0", true, 0, 0, 1},
        {"owner not drawn this frame", false, 0, 0, 0},
        {"captured in view 0, another view current", true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimedParticles effect(10, 1.0f, -1.0f, true);
        effect.useCapturedTransform = true;
        gfx->currentView = c.captureView;
        if (c.capture)
            effect.captureTransform();
        gfx->currentView = c.drawView;
        recorder()->clear_calls();
        effect.render();
        EXPECT_EQ(draws(), c.draws);
        recorder()->clear_calls();
        effect.render();
        EXPECT_EQ(draws(), 0u) << "a capture is drawn once";
        // The next case and later tests share gfx, so the view goes back to 0.
        gfx->currentView = 0;
    }
}

TEST_F(FastParticlesTest, ADrawSetsTheCommonParametersAndPutsTheStatesBack)
{
    TimedParticles effect(300, 2.0f, -1.0f, true);
    effect.scale = dvVector(2.0f, 3.0f, 4.0f);
    effect.update(0.25f);
    // Read through gfx, which caches states. Restoring this one on the device alone would leave
    // the cache with a wrong value.
    const int depthWrites = gfx->getState(RS_ZWRITEENABLE);
    uint32_t alphaTestBefore = 7;
    recorder()->get_render_state(platform::gpu::rs_alphatestenable, &alphaTestBefore);
    effect.render();
    ShaderProgram* const program = effects_manager.particleProgram;
    EXPECT_EQ(value(program, "time"), 0.25f);
    EXPECT_EQ(value(program, "numparticles"), 300.0f);
    EXPECT_EQ(value(program, "maxlifespan"), 2.0f);
    EXPECT_EQ(value(program, "scalefactor", 2), 4.0f);
    // The scale is passed as four components, with the last one fixed at 1.
    EXPECT_EQ(value(program, "scalefactor", 3), 1.0f);
    const auto drawn = calls("draw_indexed_primitive");
    ASSERT_EQ(drawn.size(), 1u);
    // Each particle is a quad of 4 vertices and 2 triangles, so 300 particles make 1200 vertices
    // and 600 triangles, starting at index 0.
    EXPECT_NE(drawn[0].find(" 1200 0 600"), std::string::npos) << drawn[0];
    EXPECT_EQ(gfx->getState(RS_ZWRITEENABLE), depthWrites) << "depth writes go back through the cache";
    uint32_t alphaTest = 7;
    recorder()->get_render_state(platform::gpu::rs_alphatestenable, &alphaTest);
    EXPECT_EQ(alphaTest, alphaTestBefore) << "the alpha test is put back as it was";
    EXPECT_FALSE(calls("set_render_state 15 0").empty()) << "and was off for the draw";
}

// Quality names match only in capitals: "high" gets the same counts as an empty or null name. That
// fallback is 6000 for rain, as in ULTRA, but 4000 for snow, as in HIGH.
TEST_F(FastParticlesTest, WeatherQualityPicksTheParticleCount)
{
    struct Case {
        const char* quality;
        int rain;
        int snow;
    };
    const Case cases[] = {
        {"ULTRA", 6000, 8000}, {"HIGH", 4500, 4000}, {"MEDIUM", 3000, 2000}, {"LOW", 1500, 1000},
        {"high", 6000, 4000}, {"", 6000, 4000}, {nullptr, 6000, 4000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weather_particle_count(c.quality, true), c.rain) << (c.quality ? c.quality : "null");
        EXPECT_EQ(weather_particle_count(c.quality, false), c.snow) << (c.quality ? c.quality : "null");
    }
}

TEST_F(FastParticlesTest, RainAndSnowDifferOnlyInTheirFlag)
{
    dvFastWeatherFX snow(4000);
    dvFastWeatherFXRain rain(6000);
    EXPECT_EQ(snow.texture, rain.texture);
    ShaderProgram& program = *effects_manager.particleProgram;
    // Both effects set up the same program, so israin is read before the rain call overwrites it.
    snow.setTechnique(program);
    EXPECT_EQ(value(&program, "israin"), 0.0f);
    rain.setTechnique(program);
    EXPECT_EQ(value(&program, "israin"), 1.0f);
    EXPECT_EQ(program.effect()->technique(), "Weather");
}

TEST_F(FastParticlesTest, ATransporterRetiresSevenAndAHalfSecondsAfterItIsMade)
{
    dvFastTransporterFX transporter(nullptr);
    EXPECT_EQ(transporter.scale.x, 1.0f);
    // The update that lands exactly on 7.5 s does not retire it yet, which is why steps of 0.5
    // give 8.0.
    EXPECT_NEAR(retirement_time(transporter, 0.5f, 40), 8.0f, 1e-4f) << "the first update past 7.5 s";
}

// strength is the figure handed to flash, already scaled to 0..1: 50 of 400 is passed as 0, not as
// 0.125.
struct ShieldCase {
    const char* what;
    float strength;
    float tintRed;
    float tintBlue;
    int distortion;
};

TEST_F(FastParticlesTest, AShieldFlashIsRedWhenWeakAndBlueWithDistortionWhenStrong)
{
    const ShieldCase cases[] = {
        {"50 of 400", 0.0f, 1.0f, 0.0f, 0},
        {"400 of 400", 1.0f, 0.0f, 1.0f, 1},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        dvFastShield shield(nullptr);
        shield.flash(dvVector(0.0f, 0.0f, 5.0f), dvVector(0.0f, 0.0f, -1.0f), c.strength);
        // The hit was given at a distance of 5 and is kept at length 1, as a direction from the
        // centre.
        EXPECT_EQ(shield.hitPoint.z, 1.0f);
        shield.update(0.5f);
        shield.captureTransform();
        // The manager adds up distortion requests, so the count is cleared to see only those of
        // this render.
        effects_manager.distortionRequests = 0;
        shield.render();
        ShaderProgram* const program = effects_manager.shieldProgram;
        EXPECT_EQ(value(program, "shieldTint", 0), c.tintRed);
        EXPECT_EQ(value(program, "shieldTint", 2), c.tintBlue);
        EXPECT_EQ(effects_manager.distortionRequests, c.distortion);
        if (c.distortion != 0) {
            EXPECT_FLOAT_EQ(value(program, "percent"), 1.5f);
        }
    }
}

// The second hit comes at 2.0 s. After 3.4 s more, 5.4 s have passed since the first hit, yet the
// flash still runs and flashTime reads 3.4, so the hit set it back to 0. Another 0.1 s completes
// the 3.5 s, and flashTime becomes -1, the mark of an idle shield.
TEST_F(FastParticlesTest, ASecondHitRestartsTheFlashForAnotherThreeAndAHalfSeconds)
{
    dvFastShield shield(nullptr);
    shield.flash(dvVector(1.0f, 0.0f, 0.0f), dvVector(), 1.0f);
    shield.update(2.0f);
    shield.flash(dvVector(1.0f, 0.0f, 0.0f), dvVector(), 1.0f);
    shield.update(3.4f);
    EXPECT_NEAR(shield.flashTime, 3.4f, 1e-5f);
    shield.update(0.1f);
    EXPECT_EQ(shield.flashTime, -1.0f);
    // A fresh capture is made so that only the idle state can be the reason why nothing is drawn.
    shield.captureTransform();
    recorder()->clear_calls();
    shield.render();
    EXPECT_EQ(draws(), 0u) << "an idle shield draws nothing";
}

TEST_F(FastParticlesTest, ImpactsRetireAfterTwiceTheirLife)
{
    dvFastImpact impact(nullptr, dvVector(1, 2, 3), dvVector(0, 0, 2), false);
    dvFastArmorImpactFX armour(nullptr, dvVector(1, 2, 3));
    // The direction was passed with length 2 and is stored with length 1.
    EXPECT_EQ(impact.direction.z, 1.0f);
    EXPECT_NEAR(retirement_time(impact, 0.25f, 40), 0.75f, 1e-4f);
    // Both effects are locals of this test. The list is emptied here and again at the end, so that
    // no pointer to them remains once they are destroyed.
    effects_manager.retiredEffects.clear();
    EXPECT_NEAR(retirement_time(armour, 0.25f, 40), 1.25f, 1e-4f);
    effects_manager.retiredEffects.clear();
}

}  // namespace
}  // namespace effects_test
