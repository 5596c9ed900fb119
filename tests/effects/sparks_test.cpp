/*
 * Checks sparks from birth to expiry on a fake effect clock, then the sprites and the flare built
 * from them. Time is set with at(), update() births and ages the particles, and buildGeometry()
 * turns their present state into corners and colours, so some tests skip update() and write the
 * particle fields themselves. A lifespan is 256 / decaySpeed seconds, and from it come both the
 * spacing of births and the moment of rebirth. The fixture needs a renderer because the geometry
 * depends on the view matrix and the frame time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "core/random.h"
#include "effects/sfx_params.h"
#include "effects/sparks.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

// The ull suffix makes the product 64 bits wide. Thirty of these days are 2,592,000,000 ms, more
// than a signed 32-bit integer holds.
constexpr uint64_t sparks_day_ms = 24ull * 3600 * 1000;

class SparksTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // If the renderer cannot be created, SetUp() returns here, before the pointer below is
        // taken; GoogleTest then skips the test body but still runs TearDown().
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        game_srand(4321);
        sfx_param_tree.clear();
        at(1000);
    }

    void TearDown() override
    {
        platform::effect_clock_real();
        sfx_param_tree.clear();
        // The global pointer only borrows what gfx owns, so it is cleared before the base fixture
        // cleans up and cannot be left dangling.
        renderer = nullptr;
        RendererTest::TearDown();
    }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }

    static std::unique_ptr<dvSparks> made(int count, const SparksParams& params)
    {
        return std::make_unique<dvSparks>(count, dvVector(0.0f, 0.0f, 0.0f), &params, 0, "", 1);
    }
};

TEST_F(SparksTest, BirthsAreStaggeredByTheBirthRateOrOverOneLifespan)
{
    struct Case {
        float birthRate;
        int count;
        double interval;
    };
    // At the default decay speed of 100 a lifespan is 2.56 s, which ten sparks share as 0.256 s
    // each and four as 0.64 s. With a birth rate of 20 the interval is 1 / 20 s for ten sparks and
    // for three alike.
    for (const Case c : {Case{0.0f, 10, 0.256}, Case{20.0f, 10, 0.05}, Case{20.0f, 3, 0.05}, Case{0.0f, 4, 0.64}}) {
        SparksParams params;
        params.birthRate = c.birthRate;
        const auto sparks = made(c.count, params);
        EXPECT_NEAR(sparks->emission.interval, c.interval, 1e-9) << c.birthRate << " " << c.count;
        EXPECT_TRUE(sparks->update());
        for (int i = 0; i < c.count; ++i)
            EXPECT_NEAR(sparks->particles[i].birthTime, 1.0 + i * c.interval, 1e-9) << i;
        EXPECT_TRUE(sparks->particles[0].alive());
        EXPECT_FALSE(sparks->particles[1].alive());
        // Sparks still waiting for their birth time are not counted here, though update() returns
        // true while they wait.
        EXPECT_EQ(sparks->aliveCount, 1);
    }
}

TEST_F(SparksTest, ASparkExactlyOneLifespanOldHasExpired)
{
    // Alpha runs out 1/256 of a lifespan before the spark expires, so expiry shows in a rebirth.
    SparksParams params;
    params.decaySpeed = 128.0f;  // a lifespan of exactly 2 s
    params.alwaysAlive = true;
    const auto sparks = made(1, params);
    EXPECT_TRUE(sparks->update());
    EXPECT_EQ(sparks->particles[0].birthTime, 1.0);
    at(2999);
    // At age 1.999 s alpha is 255 - 1.999 x 128 = -0.87, so the spark is no longer alive, yet it
    // is younger than 2 s and keeps its birth time. One millisecond later it has expired and is
    // born again.
    EXPECT_TRUE(sparks->update());
    EXPECT_EQ(sparks->particles[0].birthTime, 1.0);
    EXPECT_FALSE(sparks->particles[0].alive());
    at(3000);
    EXPECT_TRUE(sparks->update());
    EXPECT_GE(sparks->particles[0].birthTime, 2.999);
    EXPECT_TRUE(sparks->particles[0].alive());

    params.alwaysAlive = false;
    const auto once = made(1, params);
    at(3000);
    EXPECT_TRUE(once->update());
    // Age 1.995 s gives alpha 255 - 255.36, just below zero. Without rebirth that ends the system,
    // although the lifespan has 5 ms left.
    at(4995);
    EXPECT_FALSE(once->update());
}

TEST_F(SparksTest, AnEverlastingSparkIsRebornWithinTheLastFrameWhereTheEmitterWasThen)
{
    SparksParams params;
    params.decaySpeed = 128.0f;
    params.alwaysAlive = true;
    params.gravity = -2.0f;
    const auto sparks = made(1, params);
    at(10000);
    sparks->update();
    // This update makes 11.0 s the start of the frame under test, with the emitter still at x = 0.
    // The move to x = 10 has to come after it, or there would be no path to interpolate along.
    at(11000);
    sparks->update();
    sparks->setOffset(dvVector(10.0f, 0.0f, 0.0f));
    at(12500);
    EXPECT_TRUE(sparks->update());

    const Particle& p = sparks->particles[0];
    ASSERT_TRUE(p.alive());
    EXPECT_GE(p.birthTime, 11.0);
    EXPECT_LE(p.birthTime, 12.5);
    const auto lateness = static_cast<float>(p.birthTime - 11.0);
    // The emitter covers 10 units in the 1.5 s frame and the origin lies where it was at the
    // birth: a spark born 0.6 s into the frame starts at x = 4.
    EXPECT_NEAR(p.origin.x, lateness * 10.0f / 1.5f, 1e-3f);
    // Aged in the same update, with the velocity it had before this frame's gravity.
    const float age = 12.5f - static_cast<float>(p.birthTime);
    // Gravity has already added -2 x 1.5 = -3 to the stored velocity, so that is taken off again
    // to get the launch velocity that moved the spark.
    const dvVector launched = p.velocity - dvVector(0.0f, -2.0f * 1.5f, 0.0f);
    EXPECT_NEAR(p.position.x, p.origin.x + launched.x * age, 1e-3f);
    EXPECT_NEAR(p.position.y, p.origin.y + launched.y * age, 1e-3f);
    EXPECT_NEAR(p.alpha, 255.0f - age * 128.0f, 1e-2f);
}

TEST_F(SparksTest, AFirstBirthIsAtTheEmitterOffset)
{
    const SparksParams params;
    // Built directly because made() fixes the offset at zero. A first birth has no earlier emitter
    // position to interpolate from, so the origin is the offset itself.
    dvSparks sparks(1, dvVector(3.0f, 4.0f, 5.0f), &params, 0, "", 1);
    sparks.update();
    EXPECT_EQ(sparks.particles[0].origin.x, 3.0f);
    EXPECT_EQ(sparks.particles[0].origin.z, 5.0f);
}

TEST_F(SparksTest, ColourRampFollowsTheAlpha)
{
    struct Case {
        float alpha;
        uint32_t colour;
    };
    SparksParams params;
    params.colorify = true;
    const auto sparks = made(1, params);
    // Read as ARGB, the ramp runs from white at 255 through yellow, orange and purple to a
    // half-transparent dark blue at 32. The high byte is still 0xff at 96, so the colour changes
    // well before the sprite turns transparent.
    for (const Case c : {Case{160.0f, 0xffff8000u}, Case{255.0f, 0xffffffffu}, Case{192.0f, 0xffffff00u},
             Case{96.0f, 0xff800080u}, Case{32.0f, 0x80000080u}}) {
        Particle& p = sparks->particles[0];
        p.flags = PARTICLE_ALIVE;
        p.alpha = c.alpha;
        sparks->buildGeometry();
        EXPECT_EQ(sparks->sprites[0].colour, c.colour) << c.alpha;
    }
}

TEST_F(SparksTest, SparksTurnToTheCameraInTheFrameTheyFollow)
{
    dvMatrix followed;
    followed.rotateY(90.0f);
    followed.setTranslation(dvVector(5.0f, 0.0f, 20.0f));
    dvMatrix view;
    view.rotateX(30.0f);
    gfx->setViewMatrix(view);
    const auto sparks = made(1, SparksParams());
    sparks->followMatrix(&followed);
    Particle& p = sparks->particles[0];
    p.flags = PARTICLE_ALIVE;
    p.alpha = 200.0f;
    p.size = 2.0f;
    p.position = dvVector(1.0f, 2.0f, 3.0f);
    sparks->buildGeometry();

    const ParticleSprite& sprite = sparks->sprites[0];
    dvVector seen[4];
    for (int k = 0; k < 4; ++k)
        seen[k] = view.transform(followed.transform(sprite.corners[k]));
    EXPECT_NEAR(seen[1].x - seen[0].x, 2.0f, 1e-4f);
    EXPECT_NEAR(seen[1].y - seen[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(seen[3].y - seen[0].y, 2.0f, 1e-4f);
    EXPECT_NEAR(seen[3].z - seen[0].z, 0.0f, 1e-4f);
}

TEST_F(SparksTest, FlareFadesWithTheViewingAngle)
{
    SparksParams params;
    params.direction = dvVector(0.0f, 0.0f, -1.0f);  // towards the camera at the origin
    params.flareSize = 2.0f;
    params.size = 1.5f;
    dvMatrix followed;
    followed.setTranslation(dvVector(0.0f, 0.0f, 10.0f));
    gfx->frameTime = 0.1f;
    struct Case {
        bool fade;
        dvVector direction;
        int builds;
        float alpha;
    };
    // With fadeFlare the alpha comes straight from the angle: 255 facing the camera, 0 facing
    // away. Without it the flare brightens by 100 per build at a frame time of 0.1 s, so three
    // builds would reach 300 and stop at 255. Each case needs new sparks because the alpha carries
    // over between builds.
    for (const Case& c : {Case{true, dvVector(0.0f, 0.0f, -1.0f), 1, 255.0f}, Case{true, dvVector(0.0f, 0.0f, 1.0f), 1, 0.0f},
             Case{false, dvVector(0.0f, 0.0f, -1.0f), 1, 100.0f}, Case{false, dvVector(0.0f, 0.0f, -1.0f), 3, 255.0f},
             Case{false, dvVector(0.0f, 0.0f, 1.0f), 3, 0.0f}}) {
        params.fadeFlare = c.fade;
        params.direction = c.direction;
        const auto sparks = made(1, params);
        sparks->followMatrix(&followed);
        sparks->flare.texture = 3;
        for (int i = 0; i < c.builds; ++i)
            sparks->buildGeometry();
        EXPECT_NEAR(sparks->flare.alpha, c.alpha, 1e-3f) << c.fade << " " << c.builds;
    }
    const auto sparks = made(1, params);
    sparks->flare.texture = 3;
    sparks->buildGeometry();
    // The flare's width is flareSize times size, 2 x 1.5 = 3.
    EXPECT_NEAR(sparks->flare.quad[2].x - sparks->flare.quad[0].x, 3.0f, 1e-5f);
    EXPECT_EQ(sparks->flare.quad[1].u, 1.0f);
    EXPECT_EQ(sparks->flare.quad[3].v, 1.0f);
}

TEST_F(SparksTest, SettingsThatWouldLiveForEverEmitNothing)
{
    struct Case {
        float decaySpeed;
        bool alwaysAlive;
    };
    // A decay speed of zero or below gives no finite positive lifespan, so no spark is born. The
    // return value then depends on alwaysAlive alone: an everlasting system stays although it has
    // nothing alive.
    for (const Case c : {Case{0.0f, false}, Case{-5.0f, false}, Case{0.0f, true}}) {
        SparksParams params;
        params.decaySpeed = c.decaySpeed;
        params.alwaysAlive = c.alwaysAlive;
        const auto sparks = made(4, params);
        EXPECT_EQ(sparks->update(), c.alwaysAlive) << c.decaySpeed;
        EXPECT_EQ(sparks->aliveCount, 0);
        EXPECT_FALSE(sparks->particles[0].alive());
    }
    EXPECT_FALSE(made(0, SparksParams())->update());
}

TEST_F(SparksTest, AfterThirtyDaysTheClockStillStepsByTheFrame)
{
    // Thirty days are 2,592,000 s, where neighbouring float values lie 0.25 s apart and a 16 ms
    // frame would vanish. Ages must therefore be taken from the wider clock before they are
    // narrowed to float. At speed 10 the spark moves 0.16, and at decay 100 it loses 1.6 alpha.
    for (const uint64_t start : {uint64_t{0}, 30 * sparks_day_ms}) {
        SparksParams params;
        params.useDirection = true;
        params.direction = dvVector(1.0f, 0.0f, 0.0f);
        params.variation = 0.0f;
        params.speed = 10.0f;
        params.gravity = 0.0f;
        at(start);
        const auto sparks = made(1, params);
        sparks->update();
        at(start + 16);
        sparks->update();
        EXPECT_NEAR(sparks->particles[0].position.x, 0.16f, 1e-5f) << start;
        EXPECT_NEAR(sparks->particles[0].alpha, 255.0f - 1.6f, 1e-3f) << start;
    }
}

TEST_F(SparksTest, SettingsSaveAndLoadBack)
{
    SparksParams params;
    params.speed = 4.5f;
    params.size = 0.25f;
    params.useDirection = true;
    params.alwaysAlive = true;
    // Zero is a real setting here and has to come back as zero, not be taken for a missing value.
    params.gravity = 0.0f;
    params.birthRate = 30.0f;
    params.decaySpeed = 50.0f;
    params.colorify = true;
    params.fadeFlare = true;
    params.flareSize = 3.0f;
    const auto saved = made(6, params);
    EXPECT_EQ(saved->saveParams("grenade", "trail"), 0);

    const auto loaded = made(1, SparksParams());
    EXPECT_EQ(loaded->loadParams("Grenade", "Trail"), 0);
    EXPECT_EQ(loaded->particles.size(), 6u);
    EXPECT_EQ(loaded->params.speed, 4.5f);
    EXPECT_EQ(loaded->params.size, 0.25f);
    EXPECT_TRUE(loaded->params.useDirection);
    EXPECT_TRUE(loaded->params.alwaysAlive);
    EXPECT_EQ(loaded->params.gravity, 0.0f);
    EXPECT_NEAR(loaded->emission.interval, 1.0 / 30.0, 1e-7);
    EXPECT_EQ(loaded->params.decaySpeed, 50.0f);
    EXPECT_TRUE(loaded->params.colorify);
    EXPECT_TRUE(loaded->params.fadeFlare);
    EXPECT_EQ(loaded->params.flareSize, 3.0f);

    loaded->params.speed = 9.0f;
    EXPECT_EQ(loaded->loadParams("grenade", "other"), -1);
    // The failed load has put the speed back to its default of 1, but the particle count stays at
    // the six loaded before.
    EXPECT_EQ(loaded->params.speed, 1.0f);
    EXPECT_EQ(loaded->particles.size(), 6u);
}

}  // namespace
