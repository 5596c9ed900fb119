// The responses to a contact: the momentum exchange, craft against craft with their damage and its
// exemptions, munitions that struck, debris and fragments, and projectiles against resting objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "collision_fixture.h"
#include "core/object_types.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/object_kit.h"
#include "world/collision_record.h"
#include "world/collision_response.h"

namespace collision_test {
namespace {

// Two bare bodies on the x axis, obj1 at the contact point and obj2 one unit ahead of it.
struct ImpulsePair {
    ImpulsePair()
    {
        type.vmax = 1000000;
        one.motion_def = &type;
        two.motion_def = &type;
        two.pos = vec3d{1.0, 0.0, 0.0};
    }
    objdef type;
    dynamic one;
    dynamic two;
};

float impulse_mass(float size)
{
    return std::pow(4.0f * size, 3.0f);
}

// The momentum along the contact line is kept for any mass ratio, and the bodies leave each other
// at three quarters of their closing speed: obj1 backwards, obj2 forwards.
TEST(CollisionImpulseTest, MomentumIsKeptAndThePairSeparates)
{
    for (const float ratio : {1.0f, 10.0f, 1000.0f}) {
        SCOPED_TRACE(ratio);
        ImpulsePair p;
        const float size1 = 2.0f;
        const float size2 = size1 * std::cbrt(ratio);
        const vec3d v1{3000.0, 40.0, 0.0};
        const vec3d v2{-500.0, 0.0, 7.0};
        collision_impulse(vec3d{}, p.two.pos, v1, v2, p.one, p.two, size1, size2, 0.75f, 0, false, false);
        const double m1 = impulse_mass(size1);
        const double m2 = impulse_mass(size2);
        EXPECT_NEAR((m1 * p.one.vel.x + m2 * p.two.vel.x) / (m1 * 3000.0 + m2 * -500.0), 1.0, 1e-4);
        EXPECT_NEAR(p.two.vel.x - p.one.vel.x, 0.75 * 3500.0, 0.5);
        // Only the parts along the line change.
        EXPECT_DOUBLE_EQ(p.one.vel.y, 40.0);
        EXPECT_DOUBLE_EQ(p.two.vel.z, 7.0);
    }
    // A light body ramming a heavy one bounces back; the heavy one moves on slowly.
    ImpulsePair heavy;
    collision_impulse(vec3d{}, heavy.two.pos, vec3d{2000.0, 0.0, 0.0}, vec3d{}, heavy.one, heavy.two, 1.0f, 10.0f, 0.75f,
                      0, false, false);
    EXPECT_LT(heavy.one.vel.x, 0.0);
    EXPECT_GT(heavy.two.vel.x, 0.0);
    EXPECT_LT(heavy.two.vel.x, 10.0);
}

// Bodies at rest that touch part along the contact line at 1.5 x (size1 + size2), shared by mass;
// in a surface region the masses are squares.
TEST(CollisionImpulseTest, TouchingBodiesPartAlongTheContactLine)
{
    struct Case {
        int surface;
        float exponent;
    };
    for (const Case c : {Case{0, 3.0f}, Case{7, 2.0f}}) {
        SCOPED_TRACE(c.surface);
        ImpulsePair p;
        collision_impulse(vec3d{}, p.two.pos, vec3d{}, vec3d{}, p.one, p.two, 1.0f, 2.0f, 0.75f, c.surface, false, false);
        const double m1 = std::pow(4.0, c.exponent);
        const double m2 = std::pow(8.0, c.exponent);
        EXPECT_NEAR(p.one.vel.x, -1.5 * 3.0 * m2 / (m1 + m2), 1e-3);
        EXPECT_NEAR(p.two.vel.x, 1.5 * 3.0 * m1 / (m1 + m2), 1e-3);
    }
}

TEST(CollisionImpulseTest, VelocitiesStayWithinVmaxAndKeptOnesAreLeftAlone)
{
    ImpulsePair p;
    p.type.vmax = 300;
    p.two.vel = vec3d{5.0, 0.0, 0.0};
    collision_impulse(vec3d{}, p.two.pos, vec3d{5000.0, 0.0, 0.0}, p.two.vel, p.one, p.two, 10.0f, 1.0f, 0.75f, 0,
                      true, false);
    EXPECT_DOUBLE_EQ(p.one.vel.x, 0.0);  // kept: never written
    EXPECT_NEAR(vec3d_length(p.two.vel), 300.0, 1e-3);
    EXPECT_GT(p.two.vel.x, 0.0);
}

class CollisionResponseTest : public CollisionFixture {};

// Damage of a craft-to-craft impact: (E + 10 r - 1) / (10 r + 1), truncated, r the craft's own
// radius; E counts the speed of the impact. Kept velocities make E the velocities given.
TEST_F(CollisionResponseTest, ImpactDamageScalesDownWithTheCraftsSize)
{
    struct Case {
        float radius;
        double speed;
        int damage;
    };
    const Case cases[] = {{10.0f, 750.0, 8}, {200.0f, 750.0, 1}, {200.0f, 1.0, 0}, {10.0f, 2.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.speed);
        dynamic* const a = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{c.speed, 0.0, 0.0});
        dynamic* const b = make(col_rock, vec3d{5.0, 0.0, 0.0});
        a->radius = c.radius;
        collision_point = vec3d{2.0, 0.0, 0.0};
        test_support::CapturedDebugLog log(1);
        collide_ships(*a, *b, true, true, true);
        // The struck craft's own damage line comes first.
        EXPECT_EQ(log.text().rfind(std::to_string(c.damage) + " unit hit on", 0), 0u) << log.text();
        EXPECT_EQ(a->last_collider, b);
        EXPECT_EQ(b->last_collider, a);
    }
}

// Craft that belong together, or that struck each other within the last second, exchange momentum
// but do no damage.
TEST_F(CollisionResponseTest, RelatedCraftDoNoDamageToEachOther)
{
    struct Case {
        const char* what;
        void (*relate)(dynamic& a, dynamic& b, dynamic& third);
    };
    const Case cases[] = {
        {"unrelated", [](dynamic&, dynamic&, dynamic&) {}},
        {"launcher", [](dynamic& a, dynamic& b, dynamic&) { b.launcher = &a; }},
        {"tow", [](dynamic& a, dynamic& b, dynamic&) { a.towing = &b; }},
        {"escort", [](dynamic& a, dynamic& b, dynamic&) { b.escort_target = &a; }},
        {"leader", [](dynamic& a, dynamic& b, dynamic&) { a.leader = &b; }},
        {"same leader", [](dynamic& a, dynamic& b, dynamic& c) { a.leader = b.leader = &c; }},
        {"struck within a second", [](dynamic& a, dynamic& b, dynamic&) {
             b.last_collider = &a;
             b.grace_ms = 400;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const a = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{400.0, 0.0, 0.0});
        dynamic* const b = make(col_fighter, vec3d{15.0, 0.0, 0.0}, vec3d{-400.0, 0.0, 0.0});
        dynamic* const third = make(col_fighter, vec3d{0.0, 500.0, 0.0});
        c.relate(*a, *b, *third);
        collision_point = vec3d{7.0, 0.0, 0.0};
        test_support::CapturedDebugLog log(1);
        collide_ships(*a, *b, true, false, false);
        const bool unrelated = std::string(c.what) == "unrelated";
        EXPECT_EQ(log.text().find("unit hit on") != std::string::npos, unrelated) << log.text();
        EXPECT_EQ(log.text().find("collided (dmg:") != std::string::npos, unrelated);
        EXPECT_LT(a->vel.x, 0.0);  // bounced back all the same
        EXPECT_GT(b->vel.x, 0.0);
    }
}

// A craft breaking off that is knocked aside picks its next break point around the object it breaks
// away from, 4 to 7 bases of its size plus 100 and the target's radius away, whatever point an
// earlier update left behind; a craft that is not breaking off keeps its point.
TEST_F(CollisionResponseTest, ABreakingCraftPicksItsNextPointAroundItsTarget)
{
    dynamic* const target = make(col_rock, vec3d{5000.0, 2000.0, -300.0});
    for (int i = 0; i < 20; ++i) {
        dynamic* const breaking = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{300.0, 0.0, 0.0});
        dynamic* const other = make(col_fighter, vec3d{15.0, 0.0, 0.0});
        breaking->ai_state = AI_STATE_BREAK;
        breaking->set_target(target);
        other->wander_point = vec3d{1.0, 2.0, 3.0};
        motion_vec_c = vec3d{-900000.0, 0.0, 0.0};
        collision_point = vec3d{7.0, 0.0, 0.0};
        collide_ships(*breaking, *other, false, false, false);
        vec3d offset;
        const double away = vec3d_length(vec3d_sub(offset, breaking->wander_point, target->pos));
        // The point lies d along the nose and d across it: sqrt(2) d from the reference.
        const double base = breaking->radius + 100.0 + target->radius;
        ASSERT_GE(away, 4.0 * base - 1.0);
        ASSERT_LE(away, 7.0 * base * std::sqrt(2.0) + 1.0);
        EXPECT_DOUBLE_EQ(other->wander_point.x, 1.0);
    }
}

// A munition with a blast explodes where it struck; one without vanishes; either way it stops.
TEST_F(CollisionResponseTest, AStruckMunitionStopsAtTheContactAndIsDestroyed)
{
    struct Case {
        int16_t type;
        bool explodes;
    };
    for (const Case c : {Case{col_missile, true}, Case{col_dart, false}}) {
        SCOPED_TRACE(c.type);
        dynamic* const target = make(col_rock, vec3d{100.0, 0.0, 0.0});
        dynamic* const munition = make(c.type, vec3d{40.0, 0.0, 0.0}, vec3d{600.0, 0.0, 0.0});
        collision_point = vec3d{50.0, 0.0, 0.0};
        test_support::CapturedDebugLog log(1);
        collide_weapon(*munition, target);
        EXPECT_EQ(log.text().rfind("40 unit hit on", 0), 0u) << log.text();
        EXPECT_EQ(log.text().find("destroyed by Collision") != std::string::npos, c.explodes) << log.text();
        EXPECT_EQ(munition->status == STATUS_VANISHED, !c.explodes);
        EXPECT_DOUBLE_EQ(munition->pos.x, 50.0);
        EXPECT_DOUBLE_EQ(vec3d_length(munition->vel), 0.0);
    }
}

// Asteroid-field debris damages without a source and flies on; any other light projectile is
// spent on its first hit, and a blast fragment damages in its launcher's name.
TEST_F(CollisionResponseTest, DebrisKeepsItsLifeAndOtherProjectilesAreSpent)
{
    struct Case {
        const char* what;
        uint32_t flags;
        int32_t life_after;
        bool damage;
    };
    const Case cases[] = {
        {"field debris", 0x10, 5000, true},
        {"fragment", 0x200000, -1, true},
        {"laser", 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const target = make(col_rock, vec3d{0.0, 0.0, 0.0});
        dynamic* const l = light(col_laser, nullptr, vec3d{-100.0, 0.0, 0.0}, vec3d{-40.0, 0.0, 0.0});
        l->flags |= c.flags;
        l->life_ms = 5000;
        collision_point = vec3d{-50.0, 0.0, 0.0};
        test_support::CapturedDebugLog log(1);
        collide_debris(*target, *l);
        EXPECT_EQ(l->life_ms, c.life_after);
        EXPECT_EQ(log.text().find("unit hit on") != std::string::npos, c.damage) << log.text();
        EXPECT_DOUBLE_EQ(l->pos.x, -50.0);
    }
}

// A slow object resting on the ground keeps its velocity when a projectile strikes it, unless the
// projectile rests on the ground too.
TEST_F(CollisionResponseTest, ARestingObjectIsNotPushedByAFlyingProjectile)
{
    for (const bool projectile_rests : {false, true}) {
        SCOPED_TRACE(projectile_rests);
        dynamic* const target = make(col_rock, vec3d{0.0, 0.0, 0.0}, vec3d{1.0, 1.0, 0.0});
        target->on_ground = 1;
        dynamic* const round = make(col_dart, vec3d{-60.0, 0.0, 0.0}, vec3d{900.0, 0.0, 0.0});
        round->on_ground = projectile_rests ? 1 : 0;
        collision_point = vec3d{-50.0, 0.0, 0.0};
        collision_shield_hit(*target, *round);
        EXPECT_EQ(target->vel.x == 1.0 && target->vel.y == 1.0, !projectile_rests);
        EXPECT_EQ(target->last_collider, round);
    }
}

// An unshielded craft that flies starts to tumble about the axis across the contact and the
// impact.
TEST_F(CollisionResponseTest, AnUnshieldedFlyerTumbles)
{
    dynamic* const craft = make(col_fighter, vec3d{0.0, 0.0, 0.0});
    craft->move_mode = MOVE_YAW_ALIGN;
    collision_point = vec3d{10.0, 0.0, 0.0};
    craft->impact_spin(10, vec3d{0.0, 100.0, 0.0});
    EXPECT_NEAR(craft->spin_axis.z, 1.0, 1e-6);
    EXPECT_GT(craft->spin_rate, 0);
    EXPECT_LE(craft->spin_rate, 262144);
    EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);
    dynamic* const rock = make(col_rock, vec3d{0.0, 0.0, 0.0});
    rock->impact_spin(10, vec3d{0.0, 100.0, 0.0});
    EXPECT_EQ(rock->spin_rate, 0);
}

}  // namespace
}  // namespace collision_test
