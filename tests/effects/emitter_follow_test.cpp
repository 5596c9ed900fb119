// Emitters that follow a model: a fragment's trail goes where its model is drawn and stays where
// it was last drawn once the model is gone; a spark ring's sparks go with the ring's model.
#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "effects/particle_system_list.h"
#include "effects/particle_system_trails.h"
#include "effects/sfx_params.h"
#include "effects/spark_ring.h"
#include "effects/sparks.h"
#include "model/dv_model.h"
#include "model/model_anchor.h"
#include "platform/sys/effect_clock.h"

namespace {

// Checks how emitters keep up with a dvModel through the model's draw matrix, without drawing
// anything. A test moves the matrix, calls updateTransforms on the global particle_systems list
// and reads the emitter's place back. Emitters made for a model share a ModelAnchor, which
// outlives the model and tells them that it is gone. A spark ring also needs preUpdateAll before
// updateTransforms. The list, the settings tree and the effect clock are global, so each test
// starts and ends by resetting what it needs of them.
class EmitterFollowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        game_srand(7);
        sfx_param_tree.clear();
        platform::effect_clock_fake(5000);
    }

    void TearDown() override
    {
        particle_systems.deleteAll();
        platform::effect_clock_real();
    }

    static void drawn_at(dvModel& model, float x)
    {
        // Stands in for a draw by setting the matrix that drawing would leave; y and z stay fixed,
        // so the tests need to compare x only.
        model.drawMatrix.setTranslation(dvVector(x, 2.0f, 3.0f));
    }
};

TEST_F(EmitterFollowTest, AFragmentTrailGoesWhereItsModelIsDrawnAndStaysWhenTheModelGoes)
{
    using trail_maker = dvParticleSystem* (*)(dvModel*);
    for (const trail_maker make : {grenade_fragment_smoke, blast_fragment_sparks}) {
        auto fragment = std::make_unique<dvModel>();
        drawn_at(*fragment, 10.0f);
        const dvParticleSystem* const trail = make(fragment.get());
        ASSERT_NE(trail, nullptr);
        // The place is already right when the trail is made, before any updateTransforms.
        EXPECT_EQ(trail->position.x, 10.0f);

        drawn_at(*fragment, 40.0f);
        particle_systems.updateTransforms();
        EXPECT_EQ(trail->position.x, 40.0f) << "the trail moves with the fragment";
        EXPECT_EQ(trail->transform.getTranslation().x, 40.0f);

        fragment.reset();
        // The trail still exists but its model is deleted, so this update must not reach into the
        // model and must leave the position at 40.
        particle_systems.updateTransforms();
        EXPECT_EQ(trail->position.x, 40.0f) << "the trail keeps the fragment's last place";
        // The makers have put the trail in the list themselves. It is deleted here so that the
        // second maker starts with an empty list.
        particle_systems.deleteAll();
    }
}

TEST_F(EmitterFollowTest, TheAnchorLastsWhileAnEmitterHoldsItAndGoesWithTheLast)
{
    auto fragment = std::make_unique<dvModel>();
    // The tree is linked by hand, so the child slot, the count and the parent pointer all have to
    // agree.
    fragment->children[0] = new dvModel();
    fragment->childCount = 1;
    fragment->children[0]->parent = fragment.get();
    dvParticleSystem* const first = blast_fragment_sparks(fragment.get());
    dvParticleSystem* const second = grenade_fragment_smoke(fragment.get());
    // Kept as a plain pointer because the fragment, the other way to reach the anchor, is deleted
    // below.
    ModelAnchor* const anchor = fragment->anchor;
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(first->modelHandle, anchor);
    EXPECT_EQ(second->modelHandle, anchor) << "one anchor per tree";
    EXPECT_EQ(fragment->children[0]->anchor, anchor) << "shared with the children";
    EXPECT_EQ(anchor->count, 2);

    fragment.reset();
    EXPECT_EQ(anchor->model, nullptr);
    particle_systems.remove(first);
    // The tree is gone and one of two emitters has been removed, so 2 - 1 = 1 shows that the count
    // is of emitters and not of models.
    EXPECT_EQ(anchor->count, 1);
    // The last emitter deletes the anchor; the sanitizers see a double free or a leak.
    particle_systems.remove(second);
}

TEST_F(EmitterFollowTest, ASparkRingsSystemsFollowTheRingsModel)
{
    dvModel carrier;
    drawn_at(carrier, 100.0f);
    auto* const ring = new dvSparkRing(20, dvVector(0.0f, 0.0f, 0.0f), nullptr, 0, "", 13);
    particle_systems.add(ring);
    ring->followModel(&carrier);
    particle_systems.preUpdateAll();
    particle_systems.updateTransforms();
    // With no spark systems the loops below would check nothing and the test would pass.
    ASSERT_FALSE(ring->sparkSystems.empty());
    for (const dvSparks* const sparks : ring->sparkSystems) {
        EXPECT_EQ(sparks->model, &carrier);
        EXPECT_EQ(sparks->transform.getTranslation().x, 100.0f);
    }

    drawn_at(carrier, 130.0f);
    particle_systems.preUpdateAll();
    particle_systems.updateTransforms();
    for (const dvSparks* const sparks : ring->sparkSystems)
        EXPECT_EQ(sparks->transform.getTranslation().x, 130.0f);
    // The carrier is a local and dies before TearDown deletes the ring, so the ring has to let go
    // of it first.
    ring->followModel(nullptr);
}

}  // namespace
