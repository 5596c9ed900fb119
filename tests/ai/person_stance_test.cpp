/*
 * Checks what fp_set_stance does to a person and to the item manager that holds its stance, gait
 * and weapon. The fixture ties a bare person to a manager over an empty inventory. The tests put
 * the starting stance straight into the manager, set the person's own flags, ask for a stance
 * through fp_set_stance, and then read the stance back from the manager and the motion from the
 * person.
 */
#include <gtest/gtest.h>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/vec3d.h"
#include "objects/dynamic.h"
#include "tests/ai/item_table_kit.h"

namespace {

// A person standing on the ground, facing along world x, with a manager and no body model.
class PersonStanceTest : public ::testing::Test {
protected:
    // The table tests call this again at the top of each case to renew the manager and put the
    // person back on the ground. It does not touch velocity, disabled, fp_flying, walk_speed or
    // prone_ms, so a test that depends on one of these must write it itself.
    void SetUp() override
    {
        item_kit::fill_table();
        items.setup(inventory, false, 0, &person);
        person.items = &items;
        frame3d_identity(person.orient);
        person.on_ground = 1;
        // 255 is the code for no movement: the jump table pairs it with a jump straight up.
        person.fp_move_state = 255;
    }
    void TearDown() override
    {
        // The manager is a member of the fixture, not owned by the person, so the link is cut
        // before the item table goes.
        person.items = nullptr;
        item_mgr_table_free();
    }

    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
    dynamic person;
};

TEST_F(PersonStanceTest, AJumpLeavesTheGroundWithTheVelocityOfGaitAndStance)
{
    struct jump_case {
        const char* what;
        int stance;
        int gait;
        uint8_t move_code;
        vec3d velocity;
    };
    // The upward speed is 6 throughout, while the move code gives the direction: 0 is ahead (+x),
    // 1 is left (-y), 2 and 6 are back (-x). The stance sets the pace, so walking ahead gives 4
    // upright and 1 crouched. In the last row the code sends the person back although the gait
    // says run.
    const jump_case cases[] = {
        {"standing still", STANCE_STAND, GAIT_STOP, 255, {0, 0, 6}},
        {"walking", STANCE_STAND, GAIT_WALK, 0, {4, 0, 6}},
        {"stepping left", STANCE_STAND, GAIT_WALKLEFT, 1, {0, -2, 6}},
        {"crouched and walking", STANCE_CROUCH, GAIT_WALK, 0, {1, 0, 6}},
        {"prone, walking back", STANCE_PRONE, GAIT_4, 2, {-1, 0, 6}},
        {"running back while the gait says run", STANCE_CROUCH, GAIT_RUN, 6, {-4, 0, 6}},
    };
    for (const jump_case& c : cases) {
        SetUp();
        items.setStance(c.stance);
        items.setGait(c.gait);
        // Must come after SetUp, which puts the code back to 255.
        person.fp_move_state = c.move_code;
        person.fp_set_stance(STANCE_JUMP);
        EXPECT_EQ(items.stance(), STANCE_JUMP) << c.what;
        EXPECT_EQ(person.on_ground, 0) << c.what;
        EXPECT_DOUBLE_EQ(person.vel.x, c.velocity.x) << c.what;
        EXPECT_DOUBLE_EQ(person.vel.y, c.velocity.y) << c.what;
        EXPECT_DOUBLE_EQ(person.vel.z, c.velocity.z) << c.what;
    }
}

TEST_F(PersonStanceTest, WhoMayTakeWhichStance)
{
    struct rule_case {
        const char* what;
        uint8_t on_ground;
        uint8_t disabled;
        uint8_t flying;
        int before;
        int asked;
        int after;
    };
    // A disabled person on the ground ends up prone and a flyer off the ground ends up flying,
    // though both asked to crouch. In the other refused rows the stance stays what it was before.
    const rule_case cases[] = {
        {"a disabled person on the ground lies down", 1, 1, 0, STANCE_STAND, STANCE_CROUCH, STANCE_PRONE},
        {"a flyer off the ground flies", 0, 0, 1, STANCE_STAND, STANCE_CROUCH, STANCE_FLY},
        {"a faller cannot crouch", 0, 0, 0, STANCE_STAND, STANCE_CROUCH, STANCE_STAND},
        {"a faller cannot lie down", 0, 0, 0, STANCE_STAND, STANCE_PRONE, STANCE_STAND},
        {"no jump off the ground", 0, 0, 0, STANCE_STAND, STANCE_JUMP, STANCE_STAND},
        {"no jump from a dive", 1, 0, 0, STANCE_PRONEDIVE, STANCE_JUMP, STANCE_PRONEDIVE},
        {"the dead stay dead", 1, 0, 0, STANCE_DIE, STANCE_STAND, STANCE_DIE},
        {"crouching on the ground", 1, 0, 0, STANCE_STAND, STANCE_CROUCH, STANCE_CROUCH},
    };
    for (const rule_case& c : cases) {
        SetUp();
        // Goes past the rules under test, so that even a dive or death can be the starting stance.
        items.setStance(c.before);
        person.on_ground = c.on_ground;
        person.disabled = c.disabled;
        person.fp_flying = c.flying;
        person.fp_set_stance(c.asked);
        EXPECT_EQ(items.stance(), c.after) << c.what;
    }
}

// A stance taken on the ground stops the AI's walk; lying down starts the time the person stays in
// sight. A refused request changes neither.
TEST_F(PersonStanceTest, AStanceOnTheGroundStopsTheWalkAndLyingDownStartsTheProneDelay)
{
    struct change_case {
        const char* what;
        uint8_t on_ground;
        int before;
        int asked;
        float walk_after;
        int32_t prone_after;
    };
    const change_case cases[] = {
        {"crouching", 1, STANCE_STAND, STANCE_CROUCH, 0.0f, 0},
        {"lying down", 1, STANCE_STAND, STANCE_PRONE, 0.0f, 5000},
        {"lying down from a crouch", 1, STANCE_CROUCH, STANCE_PRONE, 0.0f, 5000},
        {"already lying", 1, STANCE_PRONE, STANCE_PRONE, 1.0f, 0},
        {"falling, asked to lie down", 0, STANCE_STAND, STANCE_PRONE, 1.0f, 0},
    };
    for (const change_case& c : cases) {
        SetUp();
        items.setStance(c.before);
        person.on_ground = c.on_ground;
        // Start values that show a change: a walk stopped by the call reads 0 instead of 1, and a
        // prone delay started by it reads 5000 instead of 0.
        person.walk_speed = 1.0f;
        person.prone_ms = 0;
        person.fp_set_stance(c.asked);
        EXPECT_EQ(person.walk_speed, c.walk_after) << c.what;
        EXPECT_EQ(person.prone_ms, c.prone_after) << c.what;
    }
}

TEST_F(PersonStanceTest, LyingDownPutsAHeavyWeaponAway)
{
    inventory[item_kit::heavy_item] = 1;
    items.selectWeapon(item_kit::kit_heavy);
    // Drawing the weapon takes time, so the manager runs for 100 frames of 0.033 s, about 3.3 s,
    // before the weapon counts as in hand.
    for (int frame = 0; frame < 100; ++frame)
        items.update(0.033f);
    ASSERT_EQ(items.getWeapon(), item_kit::kit_heavy);
    EXPECT_FALSE(person.fp_light_weapon());
    person.fp_set_stance(STANCE_PRONE);
    EXPECT_EQ(items.stance(), STANCE_PRONE);
    // No update follows the change of stance, so the weapon is caught while still being put away.
    EXPECT_EQ(items.actionState(), ITEM_PUTTING_AWAY);
}

}  // namespace
