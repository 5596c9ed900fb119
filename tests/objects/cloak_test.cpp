/*
 * Walks an object through its cloak states and checks the model effect, flags and timers that go
 * with them. State 0 is visible, 1 fading out, 2 cloaked, 3 fading in, and 4 waiting to cloak
 * again after a load. cloak_begin() leads to 1, cloak_complete() to 2, and cloak_end() to 3, or
 * straight to 0 when there is no fade to reverse. Several tests set the state by hand, which
 * leaves the model without an effect, and the results depend on that.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "world/contact_list.h"

namespace {

// A world object (not a craft slot) with a model of two nodes.
class CloakTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_.craft_slots();
        object_.slot = -1;
        object_.status = STATUS_ACTIVE;
        // release() gives the root to the object; part_ merely points at the child below it.
        object_.model_instance = test_support::model_node("hull").release();
        part_ = test_support::add_child(*object_.model_instance, test_support::model_node("fin"));
    }

    dvModel& model() { return *object_.model_instance; }

    test_support::ObjectKit kit_;
    dynamic object_;
    dvModel* part_ = nullptr;
};

TEST_F(CloakTest, BeginFadesOutOverThreeSecondsOrATenthAfterALoad)
{
    struct Case {
        int32_t from;
        float seconds;
    };
    for (const Case c : {Case{0, 3.0f}, Case{3, 3.0f}, Case{4, 0.1f}}) {
        object_.cloak = c.from;
        // Both flag words are set afresh for each case, so a bit left by the case before cannot
        // satisfy the checks.
        object_.coll_flags = 0;
        object_.fx_flags = FX_EFFECTS_STARTED;
        object_.cloak_begin();
        EXPECT_EQ(object_.cloak, 1) << c.from;
        EXPECT_EQ(object_.fx_flags & FX_EFFECTS_STARTED, 0) << "trails stop";
        EXPECT_NE(object_.coll_flags & COLL_CLOAK_FADE, 0) << c.from;
        EXPECT_EQ(model().effectMode, 2);
        EXPECT_FLOAT_EQ(model().effectStrength, 100.0f);
        EXPECT_EQ(model().effectPercent(), 100);
        EXPECT_EQ(model().effectTexture(), "particle_silver.tga");
        EXPECT_FLOAT_EQ(model().effectDuration, c.seconds) << c.from;
    }
}

TEST_F(CloakTest, BeginLeavesARunningCloakAlone)
{
    for (const int32_t state : {1, 2}) {
        object_.cloak = state;
        object_.cloak_begin();
        EXPECT_EQ(object_.cloak, state);
        // The strength is still 0, so the call returned before it touched the model.
        EXPECT_EQ(model().effectStrength, 0.0f);
        EXPECT_EQ(object_.coll_flags, 0);
    }
}

TEST_F(CloakTest, EndWithoutAFadeShowsTheObjectAtOnce)
{
    // Set by hand, with no cloak_begin(), so the model's effect strength is 0 and there is nothing
    // to fade back from.
    object_.cloak = 2;
    object_.cloak_end();
    EXPECT_EQ(object_.cloak, 0);
    EXPECT_EQ(model().effectStrength, 0.0f);
}

TEST_F(CloakTest, EndFadesInAfterABegin)
{
    object_.cloak_begin();
    object_.cloak_complete();
    object_.cloak_end();
    EXPECT_EQ(object_.cloak, 3);
    EXPECT_EQ(model().effectMode, 3);
    EXPECT_FLOAT_EQ(model().effectDuration, 1.5f);
    EXPECT_EQ(model().effectTexture(), "particle_silver.tga");

    // A duration of 0 is a marker: a restarted fade would set it to 1.5 again.
    model().setEffectDuration(0.0f);
    object_.cloak_end();
    EXPECT_EQ(object_.cloak, 3);
    EXPECT_FLOAT_EQ(model().effectDuration, 0.0f) << "a second end does not restart the fade";
}

TEST_F(CloakTest, EndInHyperspaceDropsTheCloak)
{
    object_.cloak_begin();
    // The fixture's address serves only as a non-null pointer. No anomaly lies behind it, so it is
    // cleared again before the object is destroyed.
    object_.anomaly = reinterpret_cast<anomaly*>(this);
    object_.cloak_end();
    EXPECT_EQ(object_.cloak, 0);
    object_.anomaly = nullptr;
}

TEST_F(CloakTest, AfterLoadFadingOutOrCloakedRecloaksFastAndFadingInEnds)
{
    const int32_t cases[][2] = {{0, 0}, {1, 4}, {2, 4}, {3, 0}, {4, 4}};
    for (const auto& c : cases) {
        object_.cloak = c[0];
        object_.cloak_after_load();
        EXPECT_EQ(object_.cloak, c[1]) << c[0];
    }
    // The whole path: cloaked becomes 4 on loading, and the next cloak_begin() then takes the
    // short fade.
    object_.cloak = 2;
    object_.cloak_after_load();
    object_.cloak_begin();
    EXPECT_FLOAT_EQ(model().effectDuration, 0.1f);
}

TEST_F(CloakTest, ADisturbanceShimmersOnceAndRebuildsTheContactsOfACloakedObject)
{
    object_.cloak = 2;
    contact_count = 5;
    object_.cloak_disturbed();
    // A count of -1 marks the contact list for rebuilding. This happens in state 2 only; further
    // down, state 1 shimmers but leaves the count at 5.
    EXPECT_EQ(contact_count, -1);
    EXPECT_EQ(object_.cloak_flicker_ms, 500);
    EXPECT_TRUE(model().electricity);
    // The shimmer reaches the child nodes too, not just the root.
    EXPECT_TRUE(part_->electricity);

    object_.cloak_disturbed();
    EXPECT_EQ(object_.cloak_flicker_ms, 500) << "a running shimmer is not lengthened";

    object_.cloak = 1;
    contact_count = 5;
    // The shimmer must have run out, or the next disturbance would not start one.
    object_.cloak_flicker_ms = 0;
    object_.cloak_disturbed();
    EXPECT_EQ(contact_count, 5);
    EXPECT_EQ(object_.cloak_flicker_ms, 500);
}

TEST_F(CloakTest, ADisturbanceOfAVisibleObjectDoesNothing)
{
    for (const int32_t state : {0, 3, 4}) {
        object_.cloak = state;
        object_.cloak_disturbed();
        EXPECT_EQ(object_.cloak_flicker_ms, 0) << state;
        EXPECT_FALSE(model().electricity) << state;
    }
}

// Flag 0x4 selects this behaviour and 0x2 remembers the first disturbance. The second clears 0x2,
// ends the cloak through the fade, and sets both think timers to 30000 ms.
TEST_F(CloakTest, ACloakingAiIgnoresOneDisturbanceAndDecloaksOnTheSecond)
{
    object_.ai_flags = 0x4;
    object_.cloak_begin();
    object_.cloak_disturbed();
    EXPECT_EQ(object_.ai_flags, 0x4 | 0x2);
    EXPECT_EQ(object_.cloak, 1);

    object_.cloak_disturbed();
    EXPECT_EQ(object_.ai_flags, 0x4);
    EXPECT_EQ(object_.cloak, 3);
    EXPECT_EQ(object_.think_ms, 30000);
    EXPECT_EQ(object_.think_period, 30000);
}

TEST_F(CloakTest, CompletingTheCloakMakesOthersLetGoOfTheObject)
{
    region space{};
    dynamic hunter;
    hunter.slot = -1;
    hunter.target = &object_;
    hunter.region = &space;
    // The hunter is found through the region's object list, so it has to be linked there.
    space.objects = &hunter;
    object_.region = &space;
    object_.cloak = 1;
    object_.cloak_complete();
    EXPECT_EQ(object_.cloak, 2);
    EXPECT_EQ(hunter.target, nullptr);
    // The region is a local of this test, while the object lives on in the fixture.
    object_.region = nullptr;
}

// Unlike cloak_end() after a fade, this goes from 2 to 0 without passing through state 3.
TEST_F(CloakTest, ClearShowsTheObject)
{
    object_.cloak = 2;
    object_.cloak_clear();
    EXPECT_EQ(object_.cloak, 0);
}

}  // namespace
