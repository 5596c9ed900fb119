// Impacts with broken or extreme inputs: a NaN velocity or position, a speed beyond the int range,
// bodies without size. The damage and the log's collision line stay non-negative and no NaN spreads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "collision_fixture.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "world/collision_pair.h"
#include "world/collision_record.h"
#include "world/collision_response.h"

namespace collision_test {
namespace {

bool overflow_finite(const vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class CollisionOverflowTest : public CollisionFixture {};

// A craft whose velocity, or whole place, went NaN strikes a sound one: the sound one leaves with a
// real velocity and tumble axis, and whatever damage is dealt is not a wrapped negative number.
TEST_F(CollisionOverflowTest, ANanCraftNeitherSpreadsItsNanNorWrapsTheDamage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        vec3d pos;
        vec3d vel;
        vec3d contact;
    };
    const Case cases[] = {
        {"velocity", vec3d{0.0, 0.0, 0.0}, vec3d{nan, 0.0, 0.0}, vec3d{7.0, 0.0, 0.0}},
        {"position and contact", vec3d{nan, nan, nan}, vec3d{nan, nan, nan}, vec3d{nan, nan, nan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const a = make(col_fighter, vec3d{0.0, 0.0, 0.0}, c.vel);
        dynamic* const b = make(col_fighter, vec3d{15.0, 0.0, 0.0}, vec3d{-200.0, 0.0, 0.0});
        sweep_to(*a, c.pos);
        collision_point = c.contact;
        test_support::CapturedDebugLog log(1);
        collide_ships(*a, *b, true, false, false);
        EXPECT_TRUE(overflow_finite(a->vel));
        EXPECT_TRUE(overflow_finite(b->vel));
        EXPECT_TRUE(overflow_finite(b->spin_axis));
        EXPECT_EQ(log.text().find("dmg:-"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("\n-"), std::string::npos) << log.text();
        EXPECT_NE(log.text().rfind("-", 0), 0u) << log.text();
    }
}

// An object whose position went NaN has no place: it touches nothing, instead of everything.
TEST_F(CollisionOverflowTest, AnObjectWithANanPositionTouchesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    dynamic* const lost = make(col_fighter, vec3d{0.0, 0.0, 0.0});
    sweep_to(*lost, vec3d{nan, nan, nan});
    dynamic* const other = make(col_fighter, vec3d{5000.0, 0.0, 0.0});
    for (const int mode : {COLLISION_MODE_WIDE_SPHERE, COLLISION_MODE_SPHERE}) {
        SCOPED_TRACE(mode);
        EXPECT_FALSE(collision_pair_hit(*lost, *other, mode, false, false));
        EXPECT_FALSE(collision_pair_hit(*other, *lost, mode, false, false));
    }
}

// Kept velocities too fast for an int saturate the impact instead of wrapping it: the line shows
// the largest int and each craft takes the largest damage its size allows.
TEST_F(CollisionOverflowTest, AnImpactBeyondTheIntRangeSaturates)
{
    dynamic* const a = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{1e12, 0.0, 0.0});
    dynamic* const b = make(col_rock, vec3d{5.0, 0.0, 0.0});
    a->radius = 10.0f;
    collision_point = vec3d{2.0, 0.0, 0.0};
    test_support::CapturedDebugLog log(1);
    collide_ships(*a, *b, true, true, true);
    EXPECT_NE(log.text().find("collided (dmg:2147483647)"), std::string::npos) << log.text();
    // (2147483647 + 99) / 101, truncated.
    EXPECT_EQ(log.text().rfind("21262215 unit hit on", 0), 0u) << log.text();
}

// A craft with a broken (negative) radius takes the impact speed as damage, as one of no size
// does, rather than a division by zero.
TEST_F(CollisionOverflowTest, ABrokenRadiusCountsAsNoSize)
{
    dynamic* const a = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{300.0, 0.0, 0.0});
    dynamic* const b = make(col_rock, vec3d{5.0, 0.0, 0.0});
    a->radius = -0.1f;
    collision_point = vec3d{2.0, 0.0, 0.0};
    test_support::CapturedDebugLog log(1);
    collide_ships(*a, *b, true, true, true);
    EXPECT_EQ(log.text().rfind("299 unit hit on", 0), 0u) << log.text();
}

// Two bodies without size touch: they part as two equal bodies would, instead of dividing by their
// zero total mass.
TEST(CollisionOverflowImpulseTest, BodiesWithoutSizePartAsEquals)
{
    objdef type;
    type.vmax = 1000000;
    dynamic one;
    dynamic two;
    one.motion_def = &type;
    two.motion_def = &type;
    two.pos = vec3d{1.0, 0.0, 0.0};
    collision_impulse(vec3d{}, two.pos, vec3d{4000.0, 0.0, 0.0}, vec3d{}, one, two, 0.0f, 0.0f, 0.75f, 0, false, false);
    ASSERT_TRUE(overflow_finite(one.vel));
    ASSERT_TRUE(overflow_finite(two.vel));
    // Equal masses: the common speed 2000, each leaving it by half of 0.75 x 4000.
    EXPECT_NEAR(one.vel.x, 500.0, 1e-3);
    EXPECT_NEAR(two.vel.x, 3500.0, 1e-3);
}

}  // namespace
}  // namespace collision_test
