// Spark rings on the fake effect clock: where the spark systems sit and aim, how long the ring
// lives, and that its systems are let go without the ring touching one the list has deleted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/random.h"
#include "effects/particle_system_list.h"
#include "effects/sfx_params.h"
#include "effects/spark_ring.h"
#include "effects/sparks.h"
#include "platform/sys/effect_clock.h"

namespace {

constexpr int spark_ring_type = 13;

class SparkRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_srand(77);
        sfx_param_tree.clear();
        at(5000);
    }
    void TearDown() override
    {
        particle_systems.deleteAll();
        sfx_param_tree.clear();
        platform::effect_clock_real();
    }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }

    static dvSparkRing* ring(int count, const SparkRingParams* params = nullptr)
    {
        auto* const made = new dvSparkRing(count, dvVector(0.0f, 0.0f, 0.0f), params, 0, "", spark_ring_type);
        particle_systems.add(made);
        return made;
    }

    static int keptAlive()
    {
        int kept = 0;
        for (const dvParticleSystem* system : particle_systems.systems()) {
            const auto* const sparks = dynamic_cast<const dvSparks*>(system);
            kept += sparks != nullptr && sparks->params.alwaysAlive ? 1 : 0;
        }
        return kept;
    }
};

TEST_F(SparkRingTest, TenSystemsSit36DegreesApartAndAimAgainstTheTurnAtTheRimSpeed)
{
    dvSparkRing* const r = ring(100);
    ASSERT_EQ(r->sparkSystems.size(), 10u);
    EXPECT_TRUE(r->particles.empty());
    EXPECT_EQ(r->sparkSystems[0]->particles.size(), 10u);

    // A quarter turn takes 2.5 s at 0.1 revolutions a second.
    at(7500);
    r->preUpdate();
    const float speed = 40.0f * 2.0f * std::numbers::pi_v<float> * 0.1f / 15.0f;
    EXPECT_NEAR(speed, 1.68f, 0.01f);
    for (size_t i = 0; i < r->sparkSystems.size(); ++i) {
        const dvSparks& sparks = *r->sparkSystems[i];
        const float a = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        EXPECT_NEAR(sparks.offset.x, 40.0f * std::cos(a), 1e-3f) << i;
        EXPECT_NEAR(sparks.offset.y, 40.0f * std::sin(a), 1e-3f) << i;
        EXPECT_EQ(sparks.offset.z, 0.0f) << i;
        EXPECT_NEAR(sparks.params.direction.x, std::sin(a), 1e-5f) << i;
        EXPECT_NEAR(sparks.params.direction.y, -std::cos(a), 1e-5f) << i;
        EXPECT_FLOAT_EQ(sparks.params.speed, speed) << i;
        EXPECT_FLOAT_EQ(sparks.params.variation, speed / 2.0f) << i;
    }
}

TEST_F(SparkRingTest, TheCentreTravelsAlongItsAxisAndTheRingDiesAfterItsLifeTime)
{
    SparkRingParams moving;
    moving.moveSpeed = 3.0f;
    moving.radius = 0.0f;
    dvSparkRing* const r = ring(10, &moving);
    at(9999);
    EXPECT_TRUE(r->update());
    r->preUpdate();
    EXPECT_NEAR(r->sparkSystems[3]->offset.z, 3.0f * 4.999f, 1e-3f);
    at(15000);
    EXPECT_FALSE(r->update());
}

TEST_F(SparkRingTest, FewerParticlesThanSystemsLeavesSystemsWithoutParticles)
{
    const dvSparkRing* const r = ring(7);
    ASSERT_EQ(r->sparkSystems.size(), 10u);
    EXPECT_TRUE(r->sparkSystems[9]->particles.empty());
}

// The per-system count and the angle step would divide by the number of systems.
TEST_F(SparkRingTest, ARingOfNoSystemsMakesNoneAndOnlyLivesOutItsTime)
{
    SparkRingParams none;
    none.numSystems = 0;
    dvSparkRing* const r = ring(100, &none);
    EXPECT_TRUE(r->sparkSystems.empty());
    r->preUpdate();
    EXPECT_EQ(particle_systems.systems().size(), 1u);
    EXPECT_TRUE(r->update());
}

TEST_F(SparkRingTest, LoadingTwiceLeavesOneSetOfSystemsKeptAlive)
{
    SparkRingParams saved;
    saved.numSystems = 4;
    saved.radius = 12.5f;
    saved.colorify = true;
    saved.axis1 = dvVector(0.0f, 0.0f, 1.0f);
    dvSparkRing* const source = ring(8, &saved);
    ASSERT_EQ(source->saveParams("ship", "halo"), 0);

    dvSparkRing* const r = ring(8);
    ASSERT_EQ(r->loadParams("ship", "halo"), 0);
    ASSERT_EQ(r->loadParams("ship", "halo"), 0);
    EXPECT_EQ(r->sparkSystems.size(), 4u);
    EXPECT_EQ(r->params.radius, 12.5f);
    EXPECT_TRUE(r->params.colorify);
    EXPECT_EQ(r->params.axis1.z, 1.0f);
    // The source's four and the loaded ring's last four.
    EXPECT_EQ(keptAlive(), 8);
    EXPECT_EQ(r->loadParams("ship", "missing"), -1);
}

// After a re-init the new systems come after the ring in the list, so deleting the list, last
// first, deletes them before the ring lets them go.
TEST_F(SparkRingTest, AReinitialisedRingIsDeletedAfterItsSystemsWithoutTouchingThem)
{
    dvSparkRing* const r = ring(20);
    r->init();
    EXPECT_EQ(keptAlive(), 10);
    particle_systems.deleteAll();
    EXPECT_TRUE(particle_systems.systems().empty());
}

TEST_F(SparkRingTest, ARingLetsItsSystemsGoSoTheyDieWhenTheirSparksFade)
{
    dvSparkRing* const r = ring(10);
    at(16000);
    particle_systems.updateAll();
    EXPECT_FALSE(particle_systems.contains(r));
    EXPECT_EQ(keptAlive(), 0);
    at(60000);
    particle_systems.updateAll();
    EXPECT_TRUE(particle_systems.systems().empty());
}

}  // namespace
