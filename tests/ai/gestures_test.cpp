/*
 * Checks the gesture sequences of a player and a soldier he leads. fp_gesture starts one if the
 * person is ready for it, and update_person then carries it through its numbered stages until
 * fp_action is 0 again. A salute by the player also starts the soldier's answer, which first puts
 * his weapon away. The fixture gives each person an item manager on a body model with named
 * tracks, since a gesture without its track is refused.
 */
#include "ai/gestures.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"
#include "support/object_kit.h"
#include "support/tactical_kit.h"
#include "tests/ai/item_table_kit.h"

namespace {

using test_support::TACTICAL_PERSON;

constexpr int gesture_test_step_ms = 100;
// The order matters: a body made with the first two tracks has the idles but no signals, which is
// how the refusal case gets a body without the salute.
constexpr const char* gesture_test_tracks[] = {"StandIdle", "CrouchIdle", "SaluteAT", "WaveAT", "StayThere", "FollowMe"};

// A body model with the named tracks of ten frames each.
void gesture_test_body(dvModel& body, int tracks)
{
    test_support::give_mesh(body, "body");
    body.mesh->allocateAnimation(tracks, tracks * 10);
    for (int i = 0; i < tracks; ++i) {
        AnimTrack& track = body.mesh->animation.tracks[static_cast<size_t>(i)];
        // The end frame is one past the last: track 0 covers frames 0 to 9 and track 1 starts at
        // 10.
        track.firstFrame = static_cast<int16_t>(i * 10);
        track.endFrame = static_cast<int16_t>(i * 10 + 10);
        track.rate = 10;
        track.name = gesture_test_tracks[i];
        ++body.mesh->animationCount;
    }
    body.mesh->animation.framesLoaded = tracks * 10;
}

// The player's person and a soldier he leads on a flat surface, each with a manager on a body
// that has every signal; the soldier holds a rifle.
class GesturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The item table comes first because the managers work from it. The player must also exist
        // before equip() runs, which picks the inventory by comparing addresses.
        item_kit::fill_table();
        player = kit.make_slot(66, TACTICAL_PERSON, kit.surface(), vec3d{0.0, 0.0, 0.0});
        soldier = kit.make(TACTICAL_PERSON, kit.surface(), vec3d{5.0, 0.0, 0.0});
        // This link is what makes the soldier answer the player's signals.
        soldier->leader = player;
        equip(*player, player_items, player_body, std::size(gesture_test_tracks));
        equip(*soldier, soldier_items, soldier_body, std::size(gesture_test_tracks));
        soldier_inventory[item_kit::rifle_item] = 1;
        soldier_items.hold(item_kit::kit_rifle);
    }
    void TearDown() override
    {
        // The persons belong to the kit, which is declared first and so destroyed last. Clearing
        // the pointers keeps them from referring to managers that are already gone.
        player->items = nullptr;
        soldier->items = nullptr;
        item_mgr_table_free();
    }

    void equip(dynamic& person, dvItemMgr& items, dvModel& body, size_t tracks)
    {
        gesture_test_body(body, static_cast<int>(tracks));
        int16_t* const inventory = &person == player ? player_inventory : soldier_inventory;
        items.setup(inventory, false, 0, &person);
        items.setBodyModel(&body);
        items.setStance(STANCE_STAND);
        items.setGait(GAIT_STOP);
        person.items = &items;
    }

    // Runs the person's update in steps until its gesture sequence ends; the gestures seen, in
    // order, and the time taken.
    std::vector<int> run_sequence(dynamic& person, int& elapsed_ms, int limit_ms = 60000)
    {
        // The first gesture is noted before any update and later ones when the number changes, so
        // a gesture that repeats shows up once. The time limit ends the loop if a sequence never
        // finishes.
        std::vector<int> seen{person.fp_action};
        elapsed_ms = 0;
        while (person.fp_action != 0 && elapsed_ms < limit_ms) {
            update_person(person, gesture_test_step_ms);
            elapsed_ms += gesture_test_step_ms;
            if (person.fp_action != 0 && person.fp_action != seen.back())
                seen.push_back(person.fp_action);
        }
        return seen;
    }

    test_support::TacticalKit kit;
    dynamic* player = nullptr;
    dynamic* soldier = nullptr;
    int16_t player_inventory[item_def_count] = {};
    int16_t soldier_inventory[item_def_count] = {};
    // The bodies outlive the managers, which take their copies down from them.
    dvModel player_body;
    dvModel soldier_body;
    dvItemMgr player_items;
    dvItemMgr soldier_items;
};

TEST_F(GesturesTest, ThePlayerSignalsOnlyEmptyHandedStandingStill)
{
    struct signal_case {
        const char* what;
        int kind;
        int stance;
        int gait;
        bool with_signals;
        bool starts;
    };
    const signal_case cases[] = {
        {"ready", -1, STANCE_STAND, GAIT_STOP, true, true},
        {"a weapon in hand", item_kit::kit_rifle, STANCE_STAND, GAIT_STOP, true, false},
        {"crouching", -1, STANCE_CROUCH, GAIT_STOP, true, false},
        {"walking", -1, STANCE_STAND, GAIT_WALK, true, false},
        {"a body without the salute", -1, STANCE_STAND, GAIT_STOP, false, false},
    };
    dvModel bare;
    gesture_test_body(bare, 2);
    player_inventory[item_kit::rifle_item] = 1;
    for (const signal_case& c : cases) {
        // Both persons are put back to no gesture, or the answer from the first case would still
        // be there in the refused ones.
        player->fp_action = 0;
        soldier->fp_action = 0;
        player_items.setBodyModel(c.with_signals ? &player_body : &bare);
        player_items.hold(c.kind);
        player_items.setStance(c.stance);
        player_items.setGait(c.gait);
        player->fp_gesture(3, 1);
        EXPECT_EQ(player->fp_action, c.starts ? 3 : 0) << c.what;
        EXPECT_EQ(player->fp_gesture_ms, c.starts ? 1200 : 0) << c.what;
        EXPECT_EQ(soldier->fp_action, c.starts ? 1 : 0) << c.what << ": his soldier answers";
        // A refused gesture leaves the timer alone, so the 1200 of a started one has to be cleared
        // before the next case expects 0.
        player->fp_gesture_ms = 0;
    }
    // The bare body is a local and goes away with this test, before the manager does.
    player_items.setBodyModel(&player_body);
}

TEST_F(GesturesTest, ASoldierAnswersHisLeadersSaluteAndTakesHisWeaponAgain)
{
    player->fp_gesture(3, 1);
    ASSERT_EQ(player->fp_action, 3);
    EXPECT_EQ(soldier->fp_action, 1) << "he puts his rifle away first";
    EXPECT_EQ(soldier_items.getWeapon(), -1);
    EXPECT_EQ(soldier->fp_gesture_ms, 1000);
    int elapsed = 0;
    const std::vector<int> seen = run_sequence(*soldier, elapsed);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    // Putting away takes 1000 ms, the stage between 100 and the salute 1200, so the whole answer
    // cannot take less than 2300 ms.
    EXPECT_GE(elapsed, 1000 + 100 + 1200);
    EXPECT_EQ(soldier_items.heldKind(), item_kit::kit_rifle) << "the rifle comes back";
}

TEST_F(GesturesTest, AWoundedSoldierTreatsHimselfEveryTenSecondsWhileHisPacksLast)
{
    soldier->health = 10;
    soldier_inventory[item_id_by_code("ITM_MEDPAK")] = 1;
    soldier->fp_gesture(13, 0);
    int elapsed = 0;
    const std::vector<int> seen = run_sequence(*soldier, elapsed);
    EXPECT_EQ(seen, (std::vector<int>{13, 14, 15})) << "put away, crouch, wait and treat";
    // One pack gives two treatments: 10 + 2 x 34 = 78. Stage 15 covers both waits and so appears
    // once in the list above.
    EXPECT_EQ(soldier->health, 78) << "two treatments of 34";
    EXPECT_EQ(soldier_inventory[item_id_by_code("ITM_MEDPAK")], 0);
    // Two stages of 1000 and two waits of 10000 make 22000 ms; a third wait would bring it to
    // 32000.
    EXPECT_GE(elapsed, 1000 + 1000 + 2 * 10000);
    EXPECT_LT(elapsed, 1000 + 1000 + 3 * 10000) << "no third wait once the pack is spent";
    EXPECT_EQ(soldier_items.stance(), STANCE_STAND);
}

}  // namespace
