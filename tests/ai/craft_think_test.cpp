/*
 * Runs single thinks of a craft through ai(33) and checks what each one changes: order, state,
 * target, hull or the warnings spoken. A test sets these fields directly, thinks, and compares.
 * Type codes are changed on the living object between cases, which shows that behaviour follows
 * the code the type has at that think. The tests share a fixture with two hostile fighters, so a
 * target left null means that the craft passed over an enemy it could have chosen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "sound/voice_queue.h"
#include "support/fake_sound.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_BODY;
using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_TANK;

// gtest builds a new fixture for each test, so orders and targets do not carry over from one test
// to the next. Within a test the cases share craft_, and each loop has to reset what the case
// before it changed.
class CraftThinkTest : public ::testing::Test {
protected:
    // An armed fighter at the origin and an enemy fighter 5000 ahead.
    void SetUp() override
    {
        craft_ = world_.make(TACTICAL_FIGHTER, vec3d{});
        world_.kit().arm(craft_, test_support::TACTICAL_ROUND);
        enemy_ = world_.make(TACTICAL_FIGHTER, vec3d{5000.0, 0.0, 0.0});
        ai_test::AiWorld::enemies(craft_, enemy_);
    }

    // Declared before the pointers below, which refer to objects made in it and do not own them.
    ai_test::AiWorld world_;
    dynamic* craft_ = nullptr;
    dynamic* enemy_ = nullptr;
};

TEST_F(CraftThinkTest, WithoutOrdersOnlyATargetSearchTakesUpTheHunt)
{
    struct search_case {
        const char* what;
        uint8_t state;
        uint8_t order_after;
        bool targets;
    };
    const search_case cases[] = {
        {"target search", AI_STATE_TARGET_SEARCH, ORDER_SAD, true},
        {"following waypoints", AI_STATE_WAYFOLLOW, ORDER_NONE, false},
        {"halted", AI_STATE_HALT, ORDER_NONE, false},
    };
    for (const search_case& c : cases) {
        // The target search leaves ORDER_SAD and a target behind; without this reset the next two
        // cases would start from them and not from a craft without orders.
        craft_->order = ORDER_NONE;
        craft_->ai_state = c.state;
        craft_->set_target(nullptr);
        craft_->ai(33);
        EXPECT_EQ(craft_->order, c.order_after) << c.what;
        EXPECT_EQ(craft_->target, c.targets ? enemy_ : nullptr) << c.what;
    }
    EXPECT_EQ(craft_->ai_state, AI_STATE_HALT);
}

TEST_F(CraftThinkTest, TheWalkCycleTakesOneStepPerThink)
{
    // The two states that may follow from; they are equal where the next step is fixed, and one
    // think then satisfies both flags below.
    struct walk_case {
        uint8_t from;
        uint8_t to_a;
        uint8_t to_b;
    };
    const walk_case cases[] = {
        {AI_STATE_WALK_AHEAD, AI_STATE_WALK_PAUSE, AI_STATE_WALK_PAUSE},
        {AI_STATE_WALK_PAUSE, AI_STATE_WALK_TURN_LEFT, AI_STATE_WALK_TURN_RIGHT},
        {AI_STATE_WALK_TURN_LEFT, AI_STATE_WALK_AHEAD, AI_STATE_WALK_AHEAD},
        {AI_STATE_WALK_TURN_RIGHT, AI_STATE_WALK_AHEAD, AI_STATE_WALK_AHEAD},
        {AI_STATE_WALK_REV_BACK, AI_STATE_WALK_AHEAD, AI_STATE_WALK_AHEAD},
        {AI_STATE_WALK_REV_LEFT, AI_STATE_WALK_AHEAD, AI_STATE_WALK_AHEAD},
        {AI_STATE_WALK_REV_RIGHT, AI_STATE_WALK_AHEAD, AI_STATE_WALK_AHEAD},
    };
    // A hunting order with an enemy in the region makes the null target below meaningful: the walk
    // step comes instead of the search.
    craft_->order = ORDER_SAD;
    for (const walk_case& c : cases) {
        bool saw_a = false;
        bool saw_b = false;
        // The turn after a pause is drawn at random: both come up within a few steps.
        for (int i = 0; i < 32; ++i) {
            craft_->ai_state = c.from;
            craft_->ai(33);
            ASSERT_TRUE(craft_->ai_state == c.to_a || craft_->ai_state == c.to_b)
                << craft_->ai_state_name() << " after " << static_cast<int>(c.from);
            saw_a |= craft_->ai_state == c.to_a;
            saw_b |= craft_->ai_state == c.to_b;
        }
        EXPECT_TRUE(saw_a && saw_b) << static_cast<int>(c.from);
        EXPECT_EQ(craft_->target, nullptr) << "a walk step chooses no target";
    }
}

TEST_F(CraftThinkTest, UnderHoldOnlyGroundAndNavalTypesPickTargets)
{
    struct hold_case {
        int16_t type_code;
        bool targets;
    };
    const hold_case cases[] = {{14, true}, {17, true}, {33, true}, {22, false}, {23, false}};
    for (const hold_case& c : cases) {
        ai_test::AiWorld::type_code(TACTICAL_FIGHTER, c.type_code);
        craft_->order = ORDER_HOLD;
        craft_->ai_state = AI_STATE_HALT;
        // Clears the target found under the previous type code, which would otherwise count for
        // this one.
        craft_->set_target(nullptr);
        craft_->ai(33);
        EXPECT_EQ(craft_->target != nullptr, c.targets) << c.type_code;
    }
}

TEST_F(CraftThinkTest, AnEscortWhoseLeaderLeftTheRegionGoesAfterItAndNothingElse)
{
    // The leader is on the surface while the enemy shares the escort's own region, so an ordinary
    // search would find the enemy and not the leader.
    dynamic* const leader = world_.make(TACTICAL_FIGHTER, vec3d{}, world_.surface());
    craft_->order = ORDER_ESCORT;
    craft_->ai_state = AI_STATE_ESCORT;
    craft_->leader = leader;
    craft_->ai(33);
    EXPECT_EQ(craft_->target, leader);
    EXPECT_EQ(craft_->order, ORDER_ESCORT);
    EXPECT_EQ(craft_->ai_state, AI_STATE_ESCORT) << "the enemy nearby is left alone";
}

TEST_F(CraftThinkTest, TransportsAndBasesMendTheirHullsFightersDoNot)
{
    struct mend_case {
        int16_t type_code;
        int hull_after;  // from 80 of 100
    };
    // One think adds 1 to the hull for codes 21 and 23, 5 for 24 to 26, and nothing for 20 and 22.
    const mend_case cases[] = {{21, 81}, {23, 81}, {24, 85}, {25, 85}, {26, 85}, {22, 80}, {20, 80}};
    dynamic* const hulk = world_.make(TACTICAL_BODY, vec3d{0.0, 9000.0, 0.0});
    hulk->hull_max = 100;
    for (const mend_case& c : cases) {
        ai_test::AiWorld::type_code(TACTICAL_BODY, c.type_code);
        hulk->hull = 80;
        hulk->ai(33);
        EXPECT_EQ(hulk->hull, c.hull_after) << c.type_code;
    }
    ai_test::AiWorld::type_code(TACTICAL_BODY, 26);
    // 98 plus 5 would make 103, so the gain is cut at hull_max.
    hulk->hull = 98;
    hulk->ai(33);
    EXPECT_EQ(hulk->hull, 100) << "never above the maximum";
}

TEST_F(CraftThinkTest, AnEnemyTurningOnThePlayersCraftWarnsOnceThenOnlyRenews)
{
    // The recording has to be in place before the first think, or the warnings would go
    // unrecorded.
    const test_support::SoundRecording sound;
    voice_queue.clear();
    // At 2000 the player is nearer to craft_ than enemy_ at 5000, and is the one it turns on.
    dynamic* const player = world_.make_slot(0, TACTICAL_FIGHTER, vec3d{2000.0, 0.0, 0.0});
    player_craft = player;
    ai_test::AiWorld::enemies(craft_, player);
    dynamic* const second = world_.make(TACTICAL_FIGHTER, vec3d{0.0, 1000.0, 0.0});
    ai_test::AiWorld::enemies(second, player);
    for (dynamic* attacker : {craft_, second}) {
        attacker->order = ORDER_SAD;
        attacker->ai_state = AI_STATE_WAYFOLLOW;
        attacker->ai(33);
        EXPECT_EQ(attacker->target, player);
    }
    // These two voices are the whole result after both attackers have taken the player as target;
    // another think of craft_ adds none.
    const std::vector<std::string> warned = {"DVV15.WAV", "DVV3.WAV"};
    EXPECT_EQ(sound.voices(), warned);
    craft_->ai(33);
    EXPECT_EQ(sound.voices(), warned) << "no new warning while the target stays";
    // The global would otherwise still point at the craft after the fixture's world is gone.
    player_craft = nullptr;
}

}  // namespace
