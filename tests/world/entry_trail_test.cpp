// A craft's planet entry trail: the object's mark and the contrail of its model go together, and
// the region passes flown between the entry's start and its end leave the mark for the end to see.
#include <gtest/gtest.h>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/region_update.h"
#include "support/object_kit.h"
#include "tests/render/render_fixture.h"

namespace {

constexpr int entry_trail_frame_ms = 33;
constexpr int16_t entry_trail_fighter = 1;

class EntryTrailTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(startFiles());
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        sine_table_fill();
        using test_support::class_of;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", entry_trail_fighter, {"OBJECT"})});
        kit_.types({test_support::object_type("NONE.3D", 0),
                    test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES)});
        kit_.regions({"Terra"});
        terra_ = kit_.region_named("Terra");
        terra_->loaded = 1;
        craft_ = dynamic_allocate();
        craft_->init(terra_, entry_trail_fighter, nullptr, false);
        craft_->model_instance = test_support::model_node("hull", {{TAG_COCKPIT, dvVector(), dvVector()}}).release();
        terra_->insert_object(craft_, nullptr);
        frame_ms = entry_trail_frame_ms;
    }

    void TearDown() override
    {
        terra_->free_lists();
        terra_->loaded = 0;
        for (dvFastEffect* const effect : effects_manager.effects)
            delete effect;
        effects_manager.effects.clear();
        effects_manager.retiredEffects.clear();
        effects_manager.releaseResources();
        DataRendererTest::TearDown();
    }

    // The contrail of the craft's cockpit node, or null.
    dvFastContrail* cockpit_trail() const
    {
        const dvModel* const cockpit = craft_->model_instance->findCockpit();
        return cockpit != nullptr ? cockpit->contrailEffect : nullptr;
    }

    test_support::ObjectKit kit_;
    region* terra_ = nullptr;
    dynamic* craft_ = nullptr;
};

TEST_F(EntryTrailTest, OnStartsTheContrailOnceAndOffLetsItGoOnlyWhileOn)
{
    craft_->entry_trail_off();
    EXPECT_EQ(craft_->fx_flags & FX_TRANSITION, 0);

    craft_->entry_trail_on();
    craft_->entry_trail_on();
    EXPECT_NE(craft_->fx_flags & FX_TRANSITION, 0);
    dvFastContrail* const trail = cockpit_trail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(effects_manager.effectCount(), 1);

    craft_->entry_trail_off();
    EXPECT_EQ(craft_->fx_flags & FX_TRANSITION, 0);
    EXPECT_EQ(cockpit_trail(), nullptr);
    EXPECT_TRUE(trail->stopping);
}

// The entry lasts many frames; the object's own update runs in each of them and must leave the
// mark alone, or the end of the entry finds nothing to stop and the trail runs on.
TEST_F(EntryTrailTest, TheContrailStopsAtTheEndOfAnEntryFlownThroughRegionPasses)
{
    craft_->entry_trail_on();
    dvFastContrail* const trail = cockpit_trail();
    ASSERT_NE(trail, nullptr);
    for (int frame = 0; frame < 30; ++frame)
        update_region_objects(entry_trail_frame_ms, terra_, true);
    EXPECT_NE(craft_->fx_flags & FX_TRANSITION, 0);

    craft_->entry_trail_off();
    EXPECT_EQ(cockpit_trail(), nullptr);
    EXPECT_TRUE(trail->stopping);
}

}  // namespace
