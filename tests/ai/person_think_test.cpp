// The think step of persons on foot: a soldier's habits against the craft step's.
#include <gtest/gtest.h>

#include "objects/dynamic.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_PERSON;

// Two hostile marines in a fresh world. A test sets the order and AI state of the first, runs one
// or two think steps of 33 ms with fp_ai, and reads which target and order come out.
class PersonThinkTest : public ::testing::Test {
protected:
    // A marine at the origin and an enemy marine 50 ahead, in space.
    void SetUp() override
    {
        marine_ = world_.make(TACTICAL_PERSON, vec3d{});
        enemy_ = world_.make(TACTICAL_PERSON, vec3d{50.0, 0.0, 0.0});
        ai_test::AiWorld::enemies(marine_, enemy_);
    }

    ai_test::AiWorld world_;
    dynamic* marine_ = nullptr;
    dynamic* enemy_ = nullptr;
};

TEST_F(PersonThinkTest, UnderHoldAMarineStillTakesTheEnemyInReach)
{
    marine_->order = ORDER_HOLD;
    marine_->ai_state = AI_STATE_HALT;
    marine_->fp_ai(33);
    EXPECT_EQ(marine_->target, enemy_);
    EXPECT_EQ(marine_->order, ORDER_HOLD);
}

TEST_F(PersonThinkTest, AnEscortStrayingFromItsChargeGoesBackToItBeforeAnyAttacker)
{
    struct escort_case {
        const char* name;
        double charge_x;
        bool back_to_charge;
    };
    const escort_case cases[] = {
        {"twenty units off", 20.0, true},
        {"five units off, the attacker near the charge", 5.0, false},
    };
    for (const escort_case& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic* const charge = world_.make(TACTICAL_PERSON, vec3d{c.charge_x, 0.0, 0.0});
        // Aiming at the charge makes the enemy the attacker the escort has to deal with.
        enemy_->set_target(charge);
        // The enemy keeps 50 units beyond the charge, so it stands at 70 in the first case and at
        // 55 in the second.
        enemy_->pos = vec3d{c.charge_x + 50.0, 0.0, 0.0};
        marine_->order = ORDER_ESCORT;
        marine_->escort_target = charge;
        marine_->leader = charge;
        marine_->ai_state = AI_STATE_ESCORT;
        // The marine serves both cases, so the target picked in the first must not carry over.
        marine_->order_target = nullptr;
        marine_->set_target(nullptr);
        marine_->fp_ai(33);
        // Both outcomes end in the pursue state; the target alone tells a return to the charge
        // from an attack.
        EXPECT_EQ(marine_->target, c.back_to_charge ? charge : enemy_);
        EXPECT_EQ(marine_->ai_state, AI_STATE_PURSUE);
    }
}

TEST_F(PersonThinkTest, AHuntForOneTypeTakesAnyTypeOnceItMetOne)
{
    // The wanted type is kept in order_param, and order_param2 turns 1 once such an object has
    // been met.
    marine_->order_sad(-1, OBJTYPE_PERSON);
    marine_->ai_state = AI_STATE_PURSUE;
    marine_->fp_ai(33);
    ASSERT_EQ(marine_->target, enemy_);
    EXPECT_EQ(marine_->order_param2, 1) << "a person was met";
    EXPECT_EQ(marine_->order_param, OBJTYPE_PERSON);
    // With its target destroyed, the next think step widens the hunt: the type becomes -1 and the
    // mark goes back to 0.
    enemy_->status = STATUS_DESTROYED;
    marine_->fp_ai(33);
    EXPECT_EQ(marine_->order, ORDER_SAD);
    EXPECT_EQ(marine_->order_param, -1) << "any type from now on";
    EXPECT_EQ(marine_->order_param2, 0);
}

}  // namespace
