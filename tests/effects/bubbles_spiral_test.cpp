// Bubbles and spirals on the fake effect clock: how they move, grow, fade and die.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/random.h"
#include "effects/bubbles.h"
#include "effects/spiral.h"
#include "platform/sys/effect_clock.h"

namespace {

class BubblesSpiralTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random sizes and other draws the same on each run.
        game_srand(2026);
        at(10000);
    }
    // The fake clock is shared by the whole process and must not leak into later tests.
    void TearDown() override { platform::effect_clock_real(); }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }
};

TEST_F(BubblesSpiralTest, BubblesRiseAndSwellFromTheirFirstUpdate)
{
    dvBubbles bubbles(4, dvVector(1.0f, 2.0f, 3.0f), nullptr, 0, "", 5);
    const float size = bubbles.particles[0].size;
    EXPECT_GE(size, 0.1f);
    EXPECT_LE(size, 1.0f);
    // The first update has no time behind it.
    EXPECT_TRUE(bubbles.update());
    EXPECT_EQ(bubbles.particles[0].position.y, 2.0f);
    at(11000);
    EXPECT_TRUE(bubbles.update());
    // One second has passed since the first update: the bubble rises 1 unit, from 2 to 3, and
    // grows by 1.5.
    EXPECT_FLOAT_EQ(bubbles.particles[0].position.y, 3.0f);
    EXPECT_FLOAT_EQ(bubbles.particles[0].size, size + 1.5f);
    EXPECT_EQ(bubbles.aliveCount, 4);
}

TEST_F(BubblesSpiralTest, ABubbleShrunkToNothingIsBornAgainAtTheEmitter)
{
    BubblesParams shrinking;
    // A bubble starts no larger than 1, so one second at -5 takes it to -4 or less. The same
    // update must then put it back at the emitter with a new starting size.
    shrinking.growSpeed = -5.0f;
    dvBubbles bubbles(1, dvVector(), &shrinking, 0, "", 5);
    bubbles.update();
    at(11000);
    EXPECT_TRUE(bubbles.update());
    EXPECT_EQ(bubbles.particles[0].position.y, 0.0f);
    EXPECT_GE(bubbles.particles[0].size, 0.1f);
}

// Without a throw speed every particle starts on the axis, at bearing 0.
TEST_F(BubblesSpiralTest, SpiralParticlesWindOutwardsAndFadeIn032Seconds)
{
    SpiralParams still;
    still.speed = 0.0f;
    dvSpiral spiral(4, dvVector(), &still, 0, "", 20);
    EXPECT_FLOAT_EQ(spiral.emitInterval, 0.32f / 4.0f);
    EXPECT_TRUE(spiral.update());
    EXPECT_EQ(spiral.aliveCount, 1) << "one particle is born at once, the others one interval apart";
    at(10200);
    EXPECT_TRUE(spiral.update());
    const Particle& first = spiral.particles[0];
    // After 0.2 s the particle has turned 1 radian and moved 0.2 outwards. Its alpha has lost 0.2
    // x 800 = 160, which leaves 95.
    EXPECT_NEAR(first.position.x, std::sin(1.0f) * 0.2f, 1e-4f);
    EXPECT_NEAR(first.position.z, std::cos(1.0f) * 0.2f, 1e-4f);
    EXPECT_NEAR(first.alpha, 255.0f - 0.2f * 800.0f, 1e-2f);
    // The last is born at 0.24 s and gone 0.32 s later.
    at(10561);
    EXPECT_FALSE(spiral.update());
}

TEST_F(BubblesSpiralTest, ALoopingSpiralNeverDies)
{
    SpiralParams looping;
    looping.loop = true;
    dvSpiral spiral(3, dvVector(), &looping, 0, "", 20);
    // The five seconds span more than fifteen lifetimes of 0.32 s, so the spiral lives on only if
    // particles are born again.
    for (uint64_t ms = 10000; ms < 15000; ms += 137) {
        at(ms);
        EXPECT_TRUE(spiral.update()) << ms;
    }
    EXPECT_GT(spiral.aliveCount, 0);
}

TEST_F(BubblesSpiralTest, ASpiralWithoutAFiniteLifespanEmitsNothing)
{
    SpiralParams endless;
    // An alpha that never falls gives no end to the lifespan, and the emission interval is a share
    // of that lifespan. No particle is born and the first update already reports the end.
    endless.decaySpeed = 0.0f;
    dvSpiral spiral(3, dvVector(), &endless, 0, "", 20);
    EXPECT_FALSE(spiral.update());
    // Having no particles at all must end in the same way.
    dvSpiral empty(0, dvVector(), nullptr, 0, "", 20);
    EXPECT_FALSE(empty.update());
}

}  // namespace
