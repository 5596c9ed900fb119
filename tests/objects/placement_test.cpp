/*
 * Checks the arithmetic that turns and places objects: frames built from a direction or repaired,
 * the tow anchor, placement relative to another object, the commit of a motion result and the
 * records of a muzzle flash. The helpers read a frame's columns 0, 1 and 2 as nose, lateral and up
 * and compare within 1e-5. Objects are built on the stack by placement_posed instead of by a kit.
 * Some inputs are globals, namely motion_vec_a, the sine table and the random state, so a test
 * fills them before the call that uses them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_frames.h"

namespace {

vec3d placement_column(const frame3d& f, int i)
{
    vec3d c;
    return frame3d_get_column(c, f, i);
}

void placement_expect_vec(const vec3d& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-5) << what;
    EXPECT_NEAR(v.y, y, 1e-5) << what;
    EXPECT_NEAR(v.z, z, 1e-5) << what;
}

void placement_expect_orthonormal(const frame3d& f)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(vec3d_length(placement_column(f, i)), 1.0, 1e-5) << i;
        // The modulo pairs the columns 0-1, 1-2 and 2-0, which covers all three right angles.
        EXPECT_NEAR(vec3d_dot(placement_column(f, i), placement_column(f, (i + 1) % 3)), 0.0, 1e-5) << i;
    }
}

TEST(FrameOperationsTest, NearlyStraightDownGivesTheFixedFrame)
{
    frame3d f;
    frame3d_identity(f);
    // The direction is slightly off vertical. Merely normalized, its y would be about 0.05, far
    // outside the 1e-5 tolerance, so the checks below pass only for the fixed frame.
    frame3d_from_direction(f, {0.0, 0.05, -1.0});
    placement_expect_vec(placement_column(f, 0), 0, 0, -1, "nose");
    placement_expect_vec(placement_column(f, 1), 0, 1, 0, "lateral");
    placement_expect_vec(placement_column(f, 2), -1, 0, 0, "up");
}

TEST(FrameOperationsTest, OrthonormalizingKeepsTheNoseAndClearsTheChangedFlag)
{
    frame3d f;
    frame3d_identity(f);
    // None of the columns has unit length, and nose and lateral are skewed: their dot product is
    // 2.0 * 0.3 + 0.2 * 1.5 = 0.9.
    frame3d_set_column(f, 0, 2.0, 0.2, 0.0);
    frame3d_set_column(f, 1, 0.3, 1.5, 0.1);
    frame3d_set_column(f, 2, 0.0, 0.0, 7.0);
    f.changed = 1;
    frame3d_orthonormalize(f);
    placement_expect_orthonormal(f);
    vec3d nose{2.0, 0.2, 0.0};
    vec3d_normalize(nose, nose);
    placement_expect_vec(placement_column(f, 0), nose.x, nose.y, nose.z, "nose");
    // The lateral column leans 0.1 into z, which may tilt the up axis a little, so it only has to
    // stay close to vertical.
    EXPECT_GT(placement_column(f, 2).z, 0.99);
    EXPECT_EQ(f.changed, 0);
}

dynamic placement_posed(const vec3d& at, uint32_t yaw)
{
    dynamic object;
    object.slot = -1;
    frame3d_identity(object.orient);
    frame3d_rotate_z(object.orient, yaw);
    object.pos = at;
    // The position is held twice, in pos and in the frame's origin, and the two must agree.
    object.orient.origin = at;
    return object;
}

TEST(PlacementTest, TheTowAnchorHangsBehindAndBelow)
{
    dynamic tug = placement_posed({100.0, 0.0, 0.0}, 0);
    vec3d anchor;
    tug.tow_anchor(anchor);
    placement_expect_vec(anchor, 100, 0, 0, "without a load");

    dynamic load;
    tug.radius = 10.0f;
    load.radius = 20.0f;
    tug.towing = &load;
    tug.tow_anchor(anchor);
    // The reach is the sum of the radii, 10 + 20 = 30, laid out 30 degrees below the horizontal:
    // 0.866 * 30 = 25.98 behind and 0.5 * 30 = 15 below.
    placement_expect_vec(anchor, 100 - 0.866 * 30, 0, -15, "with a load");
    // The load was declared after the tug and is destroyed first, so the tug must let go of it
    // here.
    tug.towing = nullptr;
}

TEST(PlacementTest, PlaceRelativeUsesTheAnchorsFrame)
{
    const dynamic anchor = placement_posed({10.0, 20.0, 0.0}, 0x4000);  // a quarter turn
    // The expectations are built from the anchor's own nose, so they hold whichever way a positive
    // yaw turns.
    const vec3d nose = placement_column(anchor.orient, 0);
    dynamic person = placement_posed({}, 0);
    // The first offset puts the person five behind the anchor. The second gives the facing,
    // straight back along the nose; its great length must not show in the unit-length result.
    dynamic::place_relative(anchor, person, {-5.0, 0.0, 0.0}, {-1048576.0, 0.0, 0.0});
    placement_expect_vec(person.pos, 10 - 5 * nose.x, 20 - 5 * nose.y, 0, "position");
    placement_expect_vec(person.orient.origin, person.pos.x, person.pos.y, 0, "origin");
    placement_expect_vec(placement_column(person.orient, 0), -nose.x, -nose.y, 0, "facing");
    placement_expect_orthonormal(person.orient);
}

TEST(PlacementTest, CommitTakesTheMotionResultAndRepairsATurnedFrame)
{
    dynamic object = placement_posed({1.0, 1.0, 1.0}, 0);
    frame3d_set_column(object.orient, 0, 1.0, 0.1, 0.0);
    // The nose set above is neither of unit length nor square to the lateral axis; the flag marks
    // the frame as in need of repair.
    object.orient.changed = 1;
    motion_vec_a = {5.0, 6.0, 7.0};
    object.commit_position();
    placement_expect_vec(object.pos, 5, 6, 7, "position");
    // The previous position also ends at the new point, not at the 1, 1, 1 the object came from.
    placement_expect_vec(object.prev_pos, 5, 6, 7, "previous");
    placement_expect_vec(object.orient.origin, 5, 6, 7, "origin");
    placement_expect_orthonormal(object.orient);
    EXPECT_EQ(object.orient.changed, 0);
}

TEST(PlacementTest, AMuzzleFlashAppendsAFlareAndAStreak)
{
    dynamic gun = placement_posed({}, 0);
    gun.radius = 4.0f;
    timed_effect* const older = new timed_effect{};
    // A record already in the list shows that new ones go to the tail and leave the head in place.
    gun.aux_list = older;
    sine_table_fill();
    // A state that differs from the seed afterwards is the sign that the flash drew a random
    // number.
    game_srand(7);
    gun.add_muzzle_flash({1.0, 0.0, 0.0}, {1.0, 3.0, 0.0}, 0.5f, 2);
    EXPECT_NE(game_rand_state, 7u);

    const timed_effect* const flare = older->next;
    ASSERT_NE(flare, nullptr);
    const timed_effect* const streak = flare->next;
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->next, nullptr);
    for (const timed_effect* record : {flare, streak}) {
        EXPECT_EQ(record->kind, 8);
        EXPECT_EQ(record->life_ms, 125);
        // The gun's radius times the scale passed in: 4.0 * 0.5 = 2.0.
        EXPECT_FLOAT_EQ(record->size, 2.0f);
        placement_expect_vec(record->pos, 1, 0, 0, "from");
        // The barrel runs from (1, 0, 0) to (1, 3, 0), so its unit direction is +y.
        EXPECT_FLOAT_EQ(record->direction[1], 1.0f);
    }
    EXPECT_EQ(flare->visual_kind, 2);
    EXPECT_EQ(streak->visual_kind, 8);
    // The flare's two axes span the disc across the barrel.
    EXPECT_NEAR(vec3d_length(flare->axis_a), 2.0, 1e-4);  // fixed-point turn
    EXPECT_NEAR(vec3d_length(flare->axis_b), 2.0, 1e-4);
    EXPECT_NEAR(flare->axis_a.y, 0.0, 1e-5);
    EXPECT_NEAR(vec3d_dot(flare->axis_a, flare->axis_b), 0.0, 1e-4);
    placement_expect_vec(streak->axis_a, 0, 1, 0, "streak");
    placement_expect_vec(streak->axis_b, 0, 0, 0, "streak second axis");
    gun.free_parts(false);
}

}  // namespace
