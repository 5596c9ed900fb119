// Resting on objects and the surface probe, the intercept point, and the avoidance a person starts
// after walking into something.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "collision_fixture.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"
#include "world/attachments.h"
#include "world/collision.h"
#include "world/collision_record.h"
#include "world/lead_intercept.h"

namespace collision_test {
namespace {

class CollisionSurfaceTest : public CollisionFixture {};

// On a planet surface a face must be level enough to rest on: a vertical component of 0.81 for a
// person, 0.9 for anything else, pointing up or down; exactly 0 passes too.
TEST_F(CollisionSurfaceTest, LandingNeedsALevelEnoughFace)
{
    sol_->surface_kind = 7;
    dynamic* const base = make(col_station, vec3d{0.0, 0.0, 0.0});
    struct Case {
        int16_t type;
        float up;
        bool rests;
    };
    const Case cases[] = {
        {col_person, 0.81f, true},  {col_person, 0.8f, false}, {col_person, -0.85f, true},
        {col_person, -0.5f, false}, {col_rock, 0.9f, true},    {col_rock, 0.89f, false},
        {col_rock, -0.89f, false},  {col_rock, 0.0f, true},    {col_rock, -1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " on " << c.up);
        dynamic* const rider = make(c.type, vec3d{0.0, 0.0, 5000.0});
        // Engine axes: y is up.
        collision_normal = dvVector(std::sqrt(1.0f - c.up * c.up), c.up, 0.0f);
        EXPECT_EQ(rider->land_on(base, true), c.rests);
    }
}

// A rider comes to rest on the base's deck, is listed with its place in the base's frame, and is
// moved after its base in the region's list; landing again only keeps that order.
TEST_F(CollisionSurfaceTest, ARiderRestsOnTheDeckAndIsUpdatedAfterItsBase)
{
    dynamic* const rider = make(col_fighter, vec3d{30.0, 0.0, 205.0}, vec3d{0.0, 0.0, -150.0});
    dynamic* const base = make(col_station, vec3d{0.0, 0.0, 0.0});
    ASSERT_EQ(sol_->objects, rider);
    ASSERT_TRUE(rider->land_on(base, false));
    EXPECT_EQ(rider->support, base);
    EXPECT_EQ(rider->on_ground, 1);
    EXPECT_DOUBLE_EQ(vec3d_length(rider->vel), 0.0);
    EXPECT_EQ(sol_->objects, base);
    EXPECT_EQ(base->next, rider);
    ASSERT_NE(base->attached, nullptr);
    EXPECT_EQ(base->attached->object, rider);
    EXPECT_NEAR(base->attached->offset.z, 205.0, 1e-6);
    EXPECT_NEAR(collision_point.z, 200.0, 1e-3);
    EXPECT_NEAR(ground_normal.z, 1.0, 1e-6);

    ASSERT_TRUE(rider->land_on(base, false));
    EXPECT_EQ(base->attached->next, nullptr);
    rider->leave_support();
    EXPECT_EQ(base->attached, nullptr);
    EXPECT_EQ(rider->support, nullptr);
}

// A probe that misses the object both ways answers with the terrain under its start.
TEST_F(CollisionSurfaceTest, AMissedProbeGivesTheTerrainHeight)
{
    dynamic* const base = make(col_station, vec3d{0.0, 0.0, 0.0});
    const float kept = flat_terrain_height;
    flat_terrain_height = -35.0f;
    EXPECT_FLOAT_EQ(surface_height_at(sol_, vec3d{500.0, 0.0, 300.0}, vec3d{500.0, 0.0, -300.0}, base), -35.0f);
    EXPECT_EQ(surface_contact, 0);
    // A probe through the deck finds it.
    EXPECT_FLOAT_EQ(surface_height_at(sol_, vec3d{0.0, 0.0, 250.0}, vec3d{0.0, 0.0, 150.0}, base), 200.0f);
    EXPECT_EQ(surface_contact, 1);
    flat_terrain_height = kept;
    dynamic* const rider = make(col_rock, vec3d{500.0, 0.0, 300.0});
    EXPECT_TRUE(rider->land_on(base, false));
    EXPECT_EQ(rider->support, nullptr);
}

TEST(CollisionInterceptTest, NoAimPointWhenTheShotIsNotFaster)
{
    const vec3d shooter{};
    const vec3d target{0.0, 4000.0, 0.0};
    vec3d aim{1.0, 2.0, 3.0};
    EXPECT_FALSE(lead_intercept(shooter, target, vec3d{300.0, 0.0, 0.0}, 300.0f, aim));
    EXPECT_DOUBLE_EQ(aim.x, 1.0);
    ASSERT_TRUE(lead_intercept(shooter, target, vec3d{300.0, 0.0, 0.0}, 500.0f, aim));
    // 4000 m at a closing 400 m/s: ten seconds of the target's motion ahead.
    EXPECT_NEAR(aim.x, 3000.0, 1e-2);
    EXPECT_NEAR(aim.y, 4000.0, 1e-2);
}

class CollisionAvoidTest : public CollisionFixture {};

// The sidestep axis runs across the larger of the contact's x and y, toward the smaller one; a
// contact straight along one axis steps either way along the other.
TEST_F(CollisionAvoidTest, TheSidestepAxisFollowsTheSignsOfTheContact)
{
    struct Case {
        double x;
        double y;
        double axis_x;
        double axis_y;  // 0 in both: either way along the other axis
    };
    const Case cases[] = {
        {1, 1, 1, 0},   {2, 1, 0, 1},   {-1, 2, -1, 0}, {-2, 1, 0, 1},   {1, -2, 1, 0},
        {2, -1, 0, -1}, {-1, -2, -1, 0}, {-2, -1, 0, -1}, {3, 0, 0, 0},  {0, -3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // A flyer never takes the path round the box.
        dynamic* const mover = make(col_fighter, vec3d{0.0, 0.0, 0.0});
        dynamic* const obstacle = make(col_rock, vec3d{c.x * 30.0, c.y * 30.0, 0.0});
        collision_point = vec3d{c.x, c.y, 0.0};
        mover->avoid_obstacle(obstacle);
        EXPECT_EQ(mover->move_mode, MOVE_AVOID_COLLISION_TURN);
        EXPECT_EQ(mover->avoid_timer, 5000);
        if (c.axis_x != 0.0 || c.axis_y != 0.0) {
            EXPECT_DOUBLE_EQ(mover->avoid_dir.x, c.axis_x);
            EXPECT_DOUBLE_EQ(mover->avoid_dir.y, c.axis_y);
        } else if (c.x != 0.0) {
            EXPECT_DOUBLE_EQ(std::abs(mover->avoid_dir.y), 1.0);
        } else {
            EXPECT_DOUBLE_EQ(std::abs(mover->avoid_dir.x), 1.0);
        }
    }
    // No direction at all keeps the old axis.
    dynamic* const mover = make(col_fighter, vec3d{0.0, 0.0, 0.0});
    mover->avoid_dir = vec3d{0.0, -1.0, 0.0};
    collision_point = mover->pos;
    mover->avoid_obstacle(make(col_rock, vec3d{50.0, 0.0, 0.0}));
    EXPECT_DOUBLE_EQ(mover->avoid_dir.y, -1.0);
}

// A walker goes round the obstacle's box by two neighbouring corners of a ring about it; an
// obstacle of no size gives no scale for the ring, so the walker steps aside instead.
TEST_F(CollisionAvoidTest, AWalkerGoesRoundTheBoxOrStepsAsideFromASizelessObstacle)
{
    dynamic* const walker = make(col_person, vec3d{-60.0, 0.0, 0.0});
    dynamic* const rock = make(col_rock, vec3d{0.0, 0.0, 0.0});
    walker->avoid_obstacle(rock);
    EXPECT_EQ(walker->move_mode, MOVE_AVOID_FOLLOW);
    ASSERT_EQ(walker->n_evade, 2);
    const route_point& p = walker->evade[0];
    const route_point& q = walker->evade[1];
    // Neighbours share one of x and y; the ring is (2 x 1 / 50 + 1) x 50 = 52 out from the centre.
    EXPECT_TRUE(p.pos.x == q.pos.x || p.pos.y == q.pos.y);
    EXPECT_NEAR(std::abs(p.pos.x), 52.0, 1e-3);
    EXPECT_NEAR(std::abs(p.pos.y), 52.0, 1e-3);

    dynamic* const sizeless = make(col_rock, vec3d{0.0, 100.0, 0.0});
    sizeless->radius = 0.0f;
    collision_point = vec3d{-50.0, 5.0, 0.0};
    walker->avoid_obstacle(sizeless);
    EXPECT_EQ(walker->move_mode, MOVE_AVOID_COLLISION_TURN);
    EXPECT_DOUBLE_EQ(walker->avoid_dir.y, 1.0);
}

// When its time is up the avoidance probes ten radii to either side: with something there it goes
// on for another 1000-1499 ms, otherwise a non-person returns to FOLLOW.
TEST_F(CollisionAvoidTest, AvoidanceEndsUnlessSomethingIsBeside)
{
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        dynamic* const craft = make(col_fighter, vec3d{0.0, 0.0, 0.0});
        if (blocked)
            make(col_rock, vec3d{0.0, -90.0, 0.0});
        craft->move_mode = MOVE_AVOID_COLLISION_TURN;
        craft->avoid_timer = 20;
        frame_ms = 33;
        craft->avoid_step();
        if (blocked) {
            EXPECT_GE(craft->avoid_timer, 1000);
            EXPECT_LT(craft->avoid_timer, 1500);
            EXPECT_EQ(craft->move_mode, MOVE_AVOID_COLLISION_TURN);
        } else {
            EXPECT_EQ(craft->avoid_timer, 0);
            EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);
        }
        test_support::free_region_objects(sol_);
    }
}

}  // namespace
}  // namespace collision_test
