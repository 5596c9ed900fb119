// A craft's planet entry trail: the object's mark and the contrail of its model go together.
#include <gtest/gtest.h>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "tests/render/render_fixture.h"

namespace {

class EntryTrailTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startFiles());
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        craft.model_instance = test_support::model_node("hull", {{TAG_COCKPIT, dvVector(), dvVector()}}).release();
    }

    void TearDown() override
    {
        delete craft.model_instance;
        craft.model_instance = nullptr;
        for (dvFastEffect* const effect : effects_manager.effects)
            delete effect;
        effects_manager.effects.clear();
        effects_manager.retiredEffects.clear();
        effects_manager.releaseResources();
        DataRendererTest::TearDown();
    }

    dynamic craft;
};

TEST_F(EntryTrailTest, OnStartsTheContrailOnceAndOffLetsItGoOnlyWhileOn)
{
    craft.entry_trail_off();
    EXPECT_EQ(craft.fx_flags & FX_TRANSITION, 0);

    craft.entry_trail_on();
    craft.entry_trail_on();
    EXPECT_NE(craft.fx_flags & FX_TRANSITION, 0);
    dvFastContrail* const trail = craft.model_instance->contrailEffect;
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(effects_manager.effectCount(), 1);

    craft.entry_trail_off();
    EXPECT_EQ(craft.fx_flags & FX_TRANSITION, 0);
    EXPECT_EQ(craft.model_instance->contrailEffect, nullptr);
    EXPECT_TRUE(trail->stopping);
}

}  // namespace
