/*
 * Checks which animation track a person's body plays and where the items hang on it. The fixture
 * builds a body whose mesh has a short list of named tracks, and the item manager looks up a track
 * by stance, gait and the suffix of the kind in hand, falling back to another when the exact name
 * is absent. Death picks a track from the stance and body type, plays it through update and then
 * counts as dead. The results depend on which tracks the body has, so a name added to the list can
 * change what a fallback finds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "support/object_kit.h"
#include "tests/ai/item_table_kit.h"
#include "tests/model/animation_tree_kit.h"

namespace {

// Die2 and most combinations of stance and gait are left out on purpose of the lookup: the cases
// below expect either a fallback or no track for them.
const char* const body_tracks[] = {"StandIdle", "StandReadyRF", "WalkRF", "CrouchWalk", "CrouchIdle", "Run", "Swim",
    "ProneReadyHV", "Die1", "Die3", "Die4", "StandGrenadeThrow"};
constexpr int body_track_frames = 10;

// A body with the tracks above and the hand and back nodes.
class PersonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item_kit::fill_table();
        test_support::give_mesh(body, "body");
        std::vector<anim_kit::TrackSpec> specs;
        // Track i covers frames i * 10 to (i + 1) * 10: StandIdle runs from 0 to 10, and the
        // twelfth track ends at 120, which is also the frame count given to the mesh.
        for (size_t i = 0; i < std::size(body_tracks); ++i)
            specs.push_back({static_cast<int>(i) * body_track_frames, static_cast<int>(i + 1) * body_track_frames, 10});
        body.mesh->allocateAnimation(static_cast<int>(specs.size()), specs.back().end);
        for (size_t i = 0; i < specs.size(); ++i) {
            AnimTrack& track = body.mesh->animation.tracks[i];
            track.firstFrame = static_cast<int16_t>(specs[i].first);
            track.endFrame = static_cast<int16_t>(specs[i].end);
            track.rate = specs[i].rate;
            track.name = body_tracks[i];
            ++body.mesh->animationCount;
        }
        body.mesh->animation.framesLoaded = specs.back().end;
        hand = test_support::add_child(body, test_support::model_node("~rweapon"));
        back = test_support::add_child(body, test_support::model_node("~weaponback"));
    }
    void TearDown() override { item_mgr_table_free(); }

    // A fresh manager on the body holding the kind, asked for the stance and then the gait.
    const char* pick(int stance, int gait, int kind, int body_type = 0)
    {
        // setup comes first so that nothing of an earlier pick, not even a death, carries over.
        // The body has to be set before the stance and gait, because the track is looked up in its
        // mesh.
        items.setup(inventory, false, body_type, nullptr);
        items.setBodyModel(&body);
        items.hold(kind);
        items.setStance(stance);
        const int track = items.setGait(gait);
        // A negative track means none was found. The empty string lets the name comparison treat
        // that like any other result.
        return track >= 0 ? body.getAnimationName(track) : "";
    }

    dvModel body;
    dvModel* hand = nullptr;
    dvModel* back = nullptr;
    int16_t inventory[item_def_count] = {};
    // Declared last and therefore destroyed first, before the body and the inventory it was given.
    dvItemMgr items;
};

TEST_F(PersonAnimationTest, NamesByStanceGaitAndItemWithTheBackwardFallbacks)
{
    struct name_case {
        int stance;
        int gait;
        int kind;
        const char* track;
    };
    // The rifle's suffix RF leads to StandReadyRF and WalkRF, while the grenade's "0" has no ready
    // track and ends at StandIdle. Prone running has no track of its own and takes Run, and
    // swimming takes no notice of the item. Walking left finds nothing to fall back on.
    const name_case cases[] = {
        {STANCE_STAND, GAIT_STOP, -1, "StandIdle"},
        {STANCE_STAND, GAIT_STOP, item_kit::kit_rifle, "StandReadyRF"},
        {STANCE_STAND, GAIT_STOP, item_kit::kit_grenade, "StandIdle"},
        {STANCE_STAND, GAIT_WALK, item_kit::kit_rifle, "WalkRF"},
        {STANCE_CROUCH, GAIT_WALK, -1, "CrouchWalk"},
        {STANCE_CROUCH, GAIT_4, -1, "CrouchWalk"},
        {STANCE_PRONE, GAIT_RUN, -1, "Run"},
        {STANCE_PRONE, GAIT_RUNBACK, -1, "Run"},
        {STANCE_PRONE, GAIT_STOP, item_kit::kit_heavy, "ProneReadyHV"},
        {STANCE_SWIM, GAIT_WALK, item_kit::kit_rifle, "Swim"},
        {STANCE_STAND, GAIT_WALKLEFT, -1, ""},
    };
    for (const name_case& c : cases) {
        EXPECT_STREQ(pick(c.stance, c.gait, c.kind), c.track) << c.stance << " " << c.gait << " " << c.kind;
        EXPECT_EQ(items.motion(), c.gait) << "a fallback keeps the gait asked for";
    }
}

TEST_F(PersonAnimationTest, TheDeathTrackFollowsTheStanceAndEndsTheManager)
{
    struct death_case {
        int stance;
        int body_type;
        const char* track;
    };
    const death_case cases[] = {
        {STANCE_PRONE, 0, "Die4"},
        {STANCE_CROUCH, 0, "Die3"},
        {STANCE_SWIM, 0, "Die1"},
        {STANCE_JUMP, 0, "Die4"},
        {STANCE_STAND, 2, "Die1"},
    };
    for (const death_case& c : cases) {
        // Repeats each case four times, so that a track chosen by chance would show up as a
        // mismatch.
        for (int draw = 0; draw < 4; ++draw) {
            pick(c.stance, GAIT_STOP, -1, c.body_type);
            items.die();
            EXPECT_STREQ(items.deathAnimationName(), c.track) << c.stance;
            EXPECT_EQ(items.stance(), STANCE_DIE);
            EXPECT_EQ(items.motion(), GAIT_DIE);
            EXPECT_TRUE(items.isDying());
        }
    }
    // The manager is still dying from the last case here, and a new stance must not bring it back.
    items.setStance(STANCE_STAND);
    EXPECT_EQ(items.stance(), STANCE_DIE) << "death is final";
    // Dying becomes dead only as update advances the track. The limit of 60 frames, 3 s in all,
    // keeps the loop from running forever.
    for (int frame = 0; frame < 60 && !items.isDead(); ++frame)
        items.update(0.05f);
    EXPECT_TRUE(items.isDead());
    EXPECT_FALSE(items.isDying());
}

TEST_F(PersonAnimationTest, ABodyWithoutADeathTrackIsDeadAtOnce)
{
    dvItemMgr bare;
    // This manager has neither setup nor body, so there is no track whose end it could wait for,
    // and die() itself has to finish the death.
    bare.die();
    EXPECT_TRUE(bare.isDead());
}

TEST_F(PersonAnimationTest, TheKindInHandHangsOnTheHandAndTheOtherLongArmOnTheBack)
{
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::other_rifle_item] = 1;
    // With nothing in hand both rifles are free for the back, and kind 6 wins over kind 5.
    pick(STANCE_STAND, GAIT_STOP, -1);
    items.attachGear();
    EXPECT_EQ(hand->getChild(0), nullptr);
    EXPECT_EQ(back->getChild(0), items.bodyItemModel(item_kit::kit_other_rifle)) << "the highest long arm";
    items.hold(item_kit::kit_other_rifle);
    // hold() alone is not relied on to move the models; attachGear hangs them anew. Kind 6 goes to
    // the hand, which leaves kind 5 as the highest long arm for the back.
    items.attachGear();
    EXPECT_EQ(hand->getChild(0), items.bodyItemModel(item_kit::kit_other_rifle));
    EXPECT_EQ(back->getChild(0), items.bodyItemModel(item_kit::kit_rifle));
    EXPECT_EQ(items.wornLongArm(), item_kit::kit_rifle);
}

}  // namespace
