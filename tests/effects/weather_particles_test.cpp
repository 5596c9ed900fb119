// Rain round the eye on the fake effect clock: births over one fall time, renewal, pause and the
// drops' squares.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/random.h"
#include "effects/weather_particles.h"
#include "platform/sys/effect_clock.h"

namespace {

class WeatherParticlesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_srand(7);
        at(100000);
    }
    void TearDown() override { platform::effect_clock_real(); }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }
};

TEST_F(WeatherParticlesTest, DropsAreBornOverOneFallTimeAndRenewedAfterIt)
{
    dvWeatherFX rain(10, dvVector(), nullptr, 0, "", 18);
    EXPECT_FLOAT_EQ(rain.fallTime(), 50.0f);
    EXPECT_FLOAT_EQ(rain.emitInterval, 5.0f);
    EXPECT_TRUE(rain.update());
    EXPECT_EQ(rain.aliveCount, 1);
    at(100000 + 47000);
    rain.update();
    EXPECT_EQ(rain.aliveCount, 10);
    // Every drop is renewed at the latest fall time + extra life after its birth.
    for (uint64_t ms = 148000; ms <= 260000; ms += 1000) {
        at(ms);
        rain.update();
        for (const Particle& p : rain.particles) {
            EXPECT_LE(static_cast<double>(ms) / 1000.0 - p.birthTime, 51.0 + 1e-6);
            // A drop found outside the sphere is renewed at the next update: it gets at most one
            // second's fall (about 2.4 units) beyond it.
            EXPECT_LE(p.position.length(), 103.0f) << "a drop outside the sphere is renewed";
        }
    }
}

TEST_F(WeatherParticlesTest, APausedSystemIsFrozenAndStaysAlive)
{
    dvWeatherFX rain(4, dvVector(), nullptr, 0, "", 18);
    rain.update();
    at(102000);
    rain.update();
    const dvVector before = rain.particles[0].position;
    rain.pause();
    at(110000);
    EXPECT_TRUE(rain.update());
    EXPECT_EQ(rain.particles[0].position.y, before.y);
    rain.resume();
    rain.update();
    EXPECT_NE(rain.particles[0].position.y, before.y);
}

TEST_F(WeatherParticlesTest, WithoutAStreakADropIsASquareAQuarterOfItsSize)
{
    dvWeatherFX rain(1, dvVector(), nullptr, 0, "", 18);
    rain.update();
    rain.buildGeometry();
    const Particle& drop = rain.particles[0];
    const ParticleSprite& sprite = rain.sprites[0];
    const float half = drop.size * 0.25f * 0.5f;
    EXPECT_NEAR(sprite.corners[0].x, drop.position.x - half, 1e-4f);
    EXPECT_NEAR(sprite.corners[2].y, drop.position.y + half, 1e-4f);
    EXPECT_EQ(sprite.colour, drop.colour);
}

TEST_F(WeatherParticlesTest, AFallWithoutVerticalSpeedEmitsNothing)
{
    WeatherParams level;
    level.fallVelocity = dvVector(1.0f, 0.0f, 0.0f);
    dvWeatherFX drift(5, dvVector(), &level, 0, "", 18);
    EXPECT_TRUE(drift.update());
    EXPECT_EQ(drift.aliveCount, 0);
    dvWeatherFX none(0, dvVector(), nullptr, 0, "", 18);
    EXPECT_TRUE(none.update());
    EXPECT_EQ(none.aliveCount, 0);
}

}  // namespace
