/*
 * Drives smoke puffs on a fake effect clock and checks when they are born, how they fade and when
 * the system reports that it is done. A test sets the time with at(), calls update() and then
 * reads the particles directly, so the clock has to be moved before the update that should see it.
 * Fading and expiry both follow from a puff's age on that clock, with auxA holding its energy and
 * auxB its size at birth. The random generator, settings tree, system list and clock outlive a
 * test, so the fixture resets them around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/random.h"
#include "effects/particle_system_list.h"
#include "effects/particle_system_trails.h"
#include "effects/sfx_params.h"
#include "effects/smoke.h"
#include "effects/sparks.h"
#include "model/dv_model.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_srand(2024);
        sfx_param_tree.clear();
        at(5000);
    }

    void TearDown() override
    {
        // The list keeps what the grenade and blast functions put in it after a test ends, so it
        // is emptied here; a system left behind would be updated by the next test that calls
        // updateAll().
        particle_systems.deleteAll();
        platform::effect_clock_real();
        sfx_param_tree.clear();
    }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }

    // The caller owns the result, which is not added to particle_systems, so only explicit
    // update() calls age it. Several tests pass a temporary as params, so the smoke must not need
    // that pointer once it is constructed.
    static std::unique_ptr<dvSmoke> made(int count, const SmokeParams& params, const dvVector& offset = dvVector())
    {
        return std::make_unique<dvSmoke>(count, offset, &params, 0, "", 2);
    }
};

TEST_F(SmokeTest, TheGrenadeTrailFadesWithinFiveSecondsAndTheListDeletesIt)
{
    dvModel fragment;
    fragment.drawMatrix.setTranslation(dvVector(7.0f, 8.0f, 9.0f));
    dvParticleSystem* const trail = grenade_fragment_smoke(&fragment);
    ASSERT_NE(trail, nullptr);
    const auto* const smoke = dynamic_cast<const dvSmoke*>(trail);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->textureName, "particle_smoke1.tga");
    EXPECT_EQ(smoke->blendMode, 0);
    ASSERT_EQ(particle_systems.systems().size(), 1u);

    particle_systems.updateAll();
    ASSERT_EQ(particle_systems.systems().size(), 1u);
    // Puffs are born at the emitter in the fragment's frame, which is drawn where it was drawn.
    EXPECT_EQ(smoke->particles[0].origin.x, 0.0f);
    EXPECT_EQ(smoke->transform.getTranslation().x, 7.0f);
    // Copied by value because the loop below runs until the list has deleted the smoke, after
    // which its particles can no longer be read.
    const float energy = smoke->particles[0].auxA;
    EXPECT_GE(energy, 0.5f);
    EXPECT_LE(energy, 10.0f);
    // Alpha (energy - 2 x age) x 10 reaches 0 at age energy / 2.
    uint64_t ms = 5000;
    // The 12 s limit ends the loop even if the trail never fades; the checks below then fail
    // instead of the test hanging.
    while (!particle_systems.systems().empty() && ms < 12000) {
        ms += 50;
        at(ms);
        particle_systems.updateAll();
    }
    const double died = (ms - 5000) / 1000.0;
    EXPECT_LE(died, 5.0);
    // Time moves in steps of 50 ms, so the trail goes at the first step at or after energy / 2. An
    // energy of 3.01 runs out at 1.505 s and is noticed at 1.55 s. The largest energy, 10, gives
    // the 5 s limit.
    EXPECT_GE(died, energy / 2.0);
    EXPECT_LT(died, energy / 2.0 + 0.05 + 1e-6);

    EXPECT_NE(dynamic_cast<dvSparks*>(blast_fragment_sparks(nullptr)), nullptr);
}

TEST_F(SmokeTest, TheFirstUpdateBornsAtTheOffsetWithNoLateness)
{
    const auto smoke = made(3, SmokeParams(), dvVector(3.0f, 0.0f, 1.0f));
    EXPECT_TRUE(smoke->update());
    const Particle& p = smoke->particles[0];
    ASSERT_TRUE(p.alive());
    EXPECT_EQ(p.birthTime, 5.0);
    EXPECT_EQ(p.origin.x, 3.0f);
    EXPECT_EQ(p.origin.z, 1.0f);
    // Still waiting to be born, the others keep the system alive.
    EXPECT_EQ(smoke->aliveCount, 3);
    EXPECT_FALSE(smoke->particles[1].alive());
}

TEST_F(SmokeTest, IntervalAndSpanFollowTheEnergiesOrTheBirthRate)
{
    struct Case {
        int count;
        float birthRate;
        double interval;
    };
    // Without a birth rate the interval is the mean energy over the energy speed, shared among the
    // puffs: (0.5 + 10) / 2 / 2 = 2.625 s for one puff, a quarter of that for four. A birth rate
    // of 8 gives 1 / 8 s whatever the count.
    for (const Case c : {Case{1, 0.0f, 10.5 / 4.0}, Case{4, 0.0f, 10.5 / 16.0}, Case{4, 8.0f, 0.125}}) {
        SmokeParams params;
        params.birthRate = c.birthRate;
        params.alwaysAlive = true;
        const auto smoke = made(c.count, params);
        EXPECT_NEAR(smoke->emission.interval, c.interval, 1e-9) << c.count << " " << c.birthRate;
        smoke->update();
        // Reborn once older than the span: 128 s without a birth rate, count / rate with one.
        const double span = c.birthRate != 0.0f ? c.count / c.birthRate : 128.0;
        const double first = smoke->particles[0].birthTime;
        at(5000 + static_cast<uint64_t>(span * 1000.0) - 1);
        // Energy 1000 still leaves 1000 - 2 x 128 = 744 at the end of the longer span, so the puff
        // cannot fade first and only its age can cause the rebirth. It is set again before the
        // second update for the same reason.
        smoke->particles[0].auxA = 1000.0f;
        smoke->update();
        EXPECT_EQ(smoke->particles[0].birthTime, first) << c.count << " " << c.birthRate;
        at(5000 + static_cast<uint64_t>(span * 1000.0));
        smoke->particles[0].auxA = 1000.0f;
        smoke->update();
        EXPECT_NE(smoke->particles[0].birthTime, first) << c.count << " " << c.birthRate;
        at(5000);
    }
}

TEST_F(SmokeTest, AFadedPuffIsRebornOnlyWhenTheSmokeIsEverlasting)
{
    for (const bool everlasting : {false, true}) {
        SmokeParams params;
        // Equal limits fix the energy at 1, so the fade at 0.5 s does not depend on the random
        // seed.
        params.initEnergyMin = params.initEnergyMax = 1.0f;
        params.alwaysAlive = everlasting;
        const auto smoke = made(1, params);
        at(5000);
        smoke->update();
        at(5600);  // energy 1 - 2 x 0.6 < 0
        EXPECT_EQ(smoke->update(), everlasting);
        // Even everlasting smoke shows the puff dead for this update; the rebirth comes with the
        // next one, at 5700.
        EXPECT_FALSE(smoke->particles[0].alive());
        at(5700);
        EXPECT_EQ(smoke->update(), everlasting);
        EXPECT_EQ(smoke->particles[0].alive(), everlasting);
    }
}

TEST_F(SmokeTest, SettingsWithoutAFiniteIntervalEmitNothing)
{
    struct Case {
        int count;
        float energySpeed;
        float birthRate;
        bool emits;
    };
    // The interval divides by the energy speed and the count, so a zero in either, or a negative
    // speed, gives no usable value. A birth rate of 5 avoids that division, which is why the
    // fourth case emits at speed 0.
    for (const Case c : {Case{3, 0.0f, 0.0f, false}, Case{3, -1.0f, 0.0f, false}, Case{0, 2.0f, 0.0f, false},
             Case{3, 0.0f, 5.0f, true}, Case{3, 2.0f, 0.0f, true}}) {
        SmokeParams params;
        params.energySpeed = c.energySpeed;
        params.birthRate = c.birthRate;
        const auto smoke = made(c.count, params);
        EXPECT_EQ(smoke->update(), c.emits) << c.count << " " << c.energySpeed << " " << c.birthRate;
        EXPECT_EQ(smoke->emission.interval > 0.0, c.emits);
    }
}

TEST_F(SmokeTest, PuffsGrowAndDriftWithTheWind)
{
    SmokeParams params;
    // Without distortion the drift is just wind times age, so one second at wind 1 moves the puff
    // by 1.
    params.windDistortion = 0.0f;
    params.windDirection = dvVector(1.0f, 0.0f, 0.0f);
    params.scaleSpeed = 2.0f;
    const auto smoke = made(1, params);
    smoke->update();
    const float birthSize = smoke->particles[0].auxB;
    at(6000);
    smoke->update();
    const Particle& p = smoke->particles[0];
    EXPECT_NEAR(p.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.size, birthSize + 2.0f, 1e-5f);
    EXPECT_NEAR(p.alpha, (p.auxA - 2.0f) * 10.0f, 1e-4f);
}

TEST_F(SmokeTest, LoadingResetsTheSettingsButTheWind)
{
    sfxMod* const section = dvSFXBase::createMod("grenade", "Smoke", "trail");
    dvSFXBase::setParam(section, "NumParticles", "5");
    dvSFXBase::setFloat(section, "EnergySpeed", 4.0f);
    dvSFXBase::setBool(section, "AlwaysAlive", true);
    SmokeParams params;
    params.windDirection = dvVector(0.0f, 0.0f, 2.0f);
    params.scaleSpeed = 9.0f;
    const auto smoke = made(1, params);
    EXPECT_EQ(smoke->loadParams("GRENADE", "TRAIL"), 0);
    EXPECT_EQ(smoke->particles.size(), 5u);
    EXPECT_EQ(smoke->params.energySpeed, 4.0f);
    EXPECT_TRUE(smoke->params.alwaysAlive);
    // The section has no scale speed, so the 9 set above gives way to the default 0.3 instead of
    // surviving the load.
    EXPECT_EQ(smoke->params.scaleSpeed, 0.3f);
    EXPECT_EQ(smoke->params.windDirection.z, 2.0f);

    EXPECT_EQ(smoke->saveParams("saved", "copy"), 0);
    const auto copy = made(1, SmokeParams());
    EXPECT_EQ(copy->loadParams("saved", "copy"), 0);
    EXPECT_EQ(copy->params.energySpeed, 4.0f);
    EXPECT_EQ(copy->params.windDirection.z, 2.0f);
    // A failed load still resets the settings: the energy speed falls from 4 back to its default
    // of 2.
    EXPECT_EQ(copy->loadParams("none", "copy"), -1);
    EXPECT_EQ(copy->params.energySpeed, 2.0f);
}

}  // namespace
