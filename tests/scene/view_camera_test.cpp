// The camera step: the floating origin, the view rows, the cockpit turns, the eye on foot and
// in the rear views, the tactical camera's fallback and the attitude record.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ai/item_manager.h"
#include "scene/camera_fixture.h"
#include "scene/view_attitude.h"
#include "scene/view_camera.h"
#include "scene/view_eye.h"

namespace {

using scene_test::expect_near;
using scene_test::vehicle;

// Adds nothing to the shared fixture; the separate name gives these tests a suite of their own.
class ViewCameraTest : public scene_test::CameraTest {};

// The limit is strict and works on the size of the distance: at exactly 30000.0 the origin stays
// at 1000, at 30000.5 it moves to the player's x of 31000.5, and -45000 jumps as well.
TEST_F(ViewCameraTest, FloatingOriginJumpsOnlyBeyondThirtyThousand)
{
    const struct {
        double distance;
        bool jumps;
    } cases[] = {{29999.0, false}, {30000.0, false}, {30000.5, true}, {-45000.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        // Set again on each pass, because a case that jumps leaves view_origin at the player's old
        // position and would spoil the next distance.
        view_origin = {1000.0, 0.0, 0.0};
        player->pos = {1000.0 + c.distance, 0.0, 0.0};
        camera_update(player->region);
        // camera_base takes the player's position whether or not the origin jumps; only
        // view_origin waits for the limit.
        EXPECT_EQ(camera_base.x, player->pos.x);
        EXPECT_EQ(view_origin.x, c.jumps ? player->pos.x : 1000.0);
    }
}

TEST_F(ViewCameraTest, ViewRowsAreTheFramesColumnsOneTwoZero)
{
    // A frame whose nose points along +y, lateral along -x, up along +z; view 20 does not turn.
    scene_test::set_vehicle(*player, vehicle::ground_vehicle);
    view_mode = 20;
    frame3d_set_column(player->orient, 0, 0.0, 1.0, 0.0);
    frame3d_set_column(player->orient, 1, -1.0, 0.0, 0.0);
    frame3d_set_column(player->orient, 2, 0.0, 0.0, 1.0);
    type_.gun_aim_offset = {2.0, 0.0, 1.0};  // the cockpit point
    player->pos = {10.0, 20.0, 30.0};
    // The origin lies 30 below the player, far inside the 30000 limit, so the update leaves it
    // there and the eye keeps a z offset of 31 to check.
    view_origin = {10.0, 20.0, 0.0};
    camera_update(player->region);
    // Row 0 is column 1 (lateral), row 1 is column 2 (up) and row 2 is column 0 (nose). Taking the
    // eye offset (0, 2, 31) through these rows gives (0, 31, 2), which is then negated.
    const float want[3][3] = {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(camera.rotation[r][c], want[r][c]) << r << "," << c;
    }
    // The eye, 2 ahead and 1 up in the craft's axes, is at (10, 22, 31): relative to the origin
    // (0, 2, 31); turned into view axes and negated.
    expect_near(camera.origin, {0.0, -31.0, -2.0});
}

TEST_F(ViewCameraTest, CockpitViewsTurnTheCamera)
{
    // The nose dips below level: cosine 0.998, sine -0.061. The 5e-3 tolerance used below is far
    // smaller than that dip, so a camera left level would fail.
    const double forward = -3.515625 * std::numbers::pi / 180.0;
    // The noses are in world axes, with +x as the unturned direction. Only the two dipped forward
    // views expect an aim centre of 220; the other views expect 240, including 20 and 33, which do
    // not turn at all.
    const struct {
        vehicle kind;
        int view;
        vec3d nose;
        int aim_y;
    } cases[] = {
        {vehicle::fighter, 6, {std::cos(forward), 0.0, std::sin(forward)}, 220},
        {vehicle::command_craft, 0, {std::cos(forward), 0.0, std::sin(forward)}, 220},
        {vehicle::fighter, 7, {-1.0, 0.0, 0.0}, 240},
        {vehicle::fighter, 8, {0.0, -1.0, 0.0}, 240},
        {vehicle::ground_vehicle, 30, {0.0, -1.0, 0.0}, 240},
        {vehicle::fighter, 9, {0.0, 1.0, 0.0}, 240},
        {vehicle::fighter, 10, {0.0, 0.0, 1.0}, 240},
        {vehicle::fighter, 11, {0.0, 0.0, -1.0}, 240},
        {vehicle::ground_vehicle, 20, {1.0, 0.0, 0.0}, 240},
        {vehicle::fighter, 33, {1.0, 0.0, 0.0}, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        scene_test::set_vehicle(*player, c.kind);
        view_mode = c.view;
        camera_update(player->region);
        // The binary-angle trigonometry is table-driven: a few thousandths off.
        expect_near(view_nose(), c.nose, 5e-3);
        EXPECT_EQ(aim_center_y, c.aim_y);
    }
}

TEST_F(ViewCameraTest, OnFootEyeOffsetsByClassAndWeapon)
{
    // The offset depends on the pair, not on either number alone: weapon 13 gives -0.12 in z for
    // class 4103 but -0.18 for 4109, while weapon 10 has no entry for 4103 or 4110. An absent pair
    // is an empty optional, not a zero offset.
    const struct {
        int class_id;
        int weapon;
        bool found;
        vec3d offset;
    } cases[] = {
        {4103, 9, true, {-0.09, 0.02, -0.05}},   {4103, 10, false, {}},
        {4103, 16, true, {-0.09, 0.02, -0.05}},  {4103, 13, true, {0.0, 0.0, -0.12}},
        {4110, 6, true, {0.02, 0.0, -0.09}},     {4111, 15, true, {0.03, 0.02, -0.12}},
        {4110, 10, false, {}},                   {4106, 11, true, {0.0, 0.0, -0.12}},
        {4108, 22, true, {0.06, 0.0, 0.18}},     {4108, 21, true, {-0.04, 0.01, -0.10}},
        {4109, 13, true, {-0.02, 0.01, -0.18}},  {4107, 1, false, {}},
        {4104, 5, false, {}},                    {4105, 8, true, {-0.01, 0.0, -0.08}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.class_id << " weapon " << c.weapon);
        const std::optional<vec3d> got = on_foot_eye_offset(c.class_id, c.weapon);
        // This has to be an ASSERT: it leaves the test on a mismatch, so the dereference below
        // cannot reach an empty optional.
        ASSERT_EQ(got.has_value(), c.found);
        if (c.found)
            expect_near(*got, c.offset, 1e-9);
    }
}

TEST_F(ViewCameraTest, OnFootEyeWithoutEyeNodeFollowsTheStance)
{
    dvItemMgr items;
    player->items = &items;
    scene_test::set_vehicle(*player, vehicle::person);
    view_mode = 27;  // right: no pitch, no sight
    // Prone and swimming share the lowest eye, standing and flying the highest. Since the eye is
    // camera_base minus eye_position, a crouch shows as z = -0.9 for an eye 0.9 above the base.
    const struct {
        int stance;
        double height;
    } cases[] = {{STANCE_STAND, 1.6}, {STANCE_CROUCH, 0.9}, {STANCE_PRONE, 0.5}, {STANCE_SWIM, 0.5}, {STANCE_FLY, 1.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stance);
        items.setStance(c.stance);
        camera_update(player->region);
        // The eye is at camera_base - eye_position.
        expect_near(eye_position, {0.0, 0.0, -c.height}, 1e-6);
    }
    // The item manager is a local of this test, so the player must let go of it before it is
    // destroyed.
    player->items = nullptr;
}

// The box measures 6 by 8 by 0, so its diagonal is 10. A fighter's view 7 moves back two
// diagonals, or one when bit 0x02 of fx_flags is set; the side view 8 does not move. A positive x
// here means behind, because eye_position is subtracted from the base.
TEST_F(ViewCameraTest, RearViewsMoveTheEyeBackByTheBoxDiagonal)
{
    player->box_state = 2;
    player->box_min = {-3.0, -4.0, 0.0};
    player->box_max = {3.0, 4.0, 0.0};  // diagonal 10
    const struct {
        vehicle kind;
        int view;
        uint8_t fx_flags;
        double eye_x;
    } cases[] = {
        {vehicle::fighter, 7, 0, 20.0},
        {vehicle::fighter, 7, 0x02, 10.0},
        {vehicle::command_craft, 1, 0, 10.0},
        {vehicle::shuttle, 13, 0x02, 10.0},
        {vehicle::fighter, 8, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        scene_test::set_vehicle(*player, c.kind);
        view_mode = c.view;
        // Written for each case, so the 0x02 of one row does not carry over into the next.
        player->fx_flags = c.fx_flags;
        camera_update(player->region);
        expect_near(eye_position, {c.eye_x, 0.0, 0.0});
    }
}

TEST_F(ViewCameraTest, TacticalWithoutUsableTargetIsTheLockedCamera)
{
    player->pos = {50.0, 60.0, 70.0};
    player->radius = 4.0f;
    external_view_on = 1;
    view_mode = view_mode_external;
    view_yaw = 0x10000000;
    external_view_mode = external_locked;
    // The locked camera is run first and its rotation and eye are kept as the reference; the
    // tactical cases below must reproduce both.
    camera_update(player->region);
    const frame3d locked = camera;
    const vec3d locked_eye = eye_position;

    // This target gets a position but is never given the player's region, which is what makes it
    // unusable.
    dynamic elsewhere;
    elsewhere.pos = {500.0, 60.0, 70.0};
    const struct {
        const char* what;
        dynamic* target;
    } cases[] = {{"no target", nullptr}, {"target in another region", &elsewhere}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controls().target = c.target;
        // Chosen again on each pass, so both cases start in tactical mode whatever the update
        // before left there.
        external_view_mode = external_tactical;
        camera_update(player->region);
        expect_near(eye_position, locked_eye);
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(camera.rotation[r][k], locked.rotation[r][k]);
        }
    }
    // Clears the pointer while the local target still exists, so the shared controls do not keep
    // the address of a dead object.
    controls().target = nullptr;
}

TEST_F(ViewCameraTest, TacticalCameraLooksFromBehindTheObjectAtTheTarget)
{
    dynamic target;
    // Sharing the player's region is what makes the target usable; without it the camera would
    // fall back to the locked view.
    target.region = player->region;
    target.pos = target.orient.origin = {0.0, 100.0, 0.0};
    controls().target = &target;
    player->radius = 5.0f;
    external_view_on = 1;
    external_view_mode = external_tactical;
    camera_update(player->region);
    EXPECT_EQ(view_target, &target);
    expect_near(view_nose(), {0.0, 1.0, 0.0}, 1e-3);
    // 2 x radius x distance = 20 back along the line, lifted by 22.5 degrees.
    EXPECT_NEAR(vec3d_length(eye_position), 20.0, 1e-3);
    controls().target = nullptr;
}

TEST_F(ViewCameraTest, AttitudeFromTheCameraRotation)
{
    // Angles go in with 2^32 to the turn and come out with 65536 to the turn, so 0x15555555 (30
    // degrees) returns as 0x1555. Roll comes back with its sign reversed. The tolerance of 32
    // units is about 0.18 degrees.
    const struct {
        const char* what;
        uint32_t pitch;
        uint32_t roll;
        int32_t want_pitch;
        int32_t want_roll;
    } cases[] = {
        {"level", 0, 0, 0, 0},
        {"pitched 30 degrees", 0x15555555, 0, 0x1555, 0},
        {"rolled 45 degrees", 0, 0x20000000, 0, -0x2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame3d f;
        frame3d_identity(f);
        frame3d_rotate_y(f, c.pitch);
        frame3d_rotate_x(f, c.roll);
        const craft_attitude a = attitude_from_rotation(f);
        EXPECT_NEAR(a.pitch, c.want_pitch, 32);
        EXPECT_NEAR(a.roll, c.want_roll, 32);
    }
}

TEST_F(ViewCameraTest, AttitudeStraightUpKeepsItsTermsAtZero)
{
    frame3d f;
    frame3d_identity(f);
    // Column 1 keeps the identity's (0, 1, 0), so with column 2 at (-1, 0, 0) the three still form
    // a right-handed frame.
    frame3d_set_column(f, 0, 0.0, 0.0, 1.0);  // nose straight up: element (2, 0) is 1.0
    frame3d_set_column(f, 2, -1.0, 0.0, 0.0);
    const craft_attitude a = attitude_from_rotation(f);
    // 0x4000 is a quarter turn. At that pitch the cosine is zero and heading and roll can no
    // longer be told apart, so both must be exactly zero rather than noise.
    EXPECT_NEAR(a.pitch, 0x4000, 32);
    EXPECT_EQ(a.cos_pitch, 0);
    EXPECT_EQ(a.roll, 0);
    EXPECT_EQ(a.heading, 0);
}

}  // namespace
