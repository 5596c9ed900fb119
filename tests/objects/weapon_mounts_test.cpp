/*
 * Builds small model trees and checks how an object finds its wheels and weapon mounts in them and
 * how a mount turns toward a target. A MountedVehicle gives its tree to a dynamic; has_mount or
 * aim_mounts then fills the mounts from the nodes and their muzzle tags. Aiming steps a mount's
 * yaw and pitch and rewrites the node matrices. The muzzle lookup reads the barrel's tags and
 * settles the pitch limits on its first call. Some tests skip the object and attach a weapon_mount
 * to bare nodes.
 */
#include "objects/dynamic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "model/dv_model.h"
#include "objects/model_tags.h"
#include "objects/weapon_records.h"
#include "support/object_kit.h"

namespace {

using test_support::add_child;
using test_support::model_node;

// A wheel node of the given height.
std::unique_ptr<dvModel> mounts_wheel_node(const std::string& name, float height)
{
    auto node = model_node(name);
    // The box is centred on the node's origin, so its y extent is exactly the height: 2.0 runs
    // from -1 to 1, and 0.0 makes a wheel with no height.
    node->boundsMin = dvVector(-1, -height / 2, -1);
    node->boundsMax = dvVector(1, height / 2, 1);
    return node;
}

// A muzzle of the kind at model height y, pointing along the object's nose (the model's +z)
// and tilted up by `tilt` degrees.
test_support::tag_source mounts_muzzle_tag(int kind, float y, float tilt = 0.0f)
{
    const float radians = tilt * std::numbers::pi_v<float> / 180.0f;
    // A tag is a start point and a second point one unit further along the muzzle. A tilt of 10
    // degrees puts the second point about 0.174 higher and 0.985 forward.
    return {kind, dvVector(0, y, 0), dvVector(0, y + std::sin(radians), std::cos(radians))};
}

// root -> "turret" at the pivot -> `guns` children "gun<i>", each a muzzle of the kind at height y.
std::unique_ptr<dvModel> mounts_turret_with_guns(int guns, int kind = TAG_GUN, float y = 0.0f)
{
    auto root = model_node("hull");
    // The node moves into the tree and add_child hands back a plain pointer, which is good for as
    // long as the tree lives.
    dvModel* const turret = add_child(*root, model_node("turret"));
    turret->localMatrix.setTranslation(dvVector(1, 2, 3));
    for (int i = 0; i < guns; ++i) {
        dvModel* const gun = add_child(*turret, model_node("gun" + std::to_string(i), {mounts_muzzle_tag(kind, y)}));
        // Written in the same frame as the turret's translation and not relative to it: gun 4 at z
        // 7 less the pivot's 3 gives an offset of 4.
        gun->localMatrix.setTranslation(dvVector(1, 2, 3.0f + static_cast<float>(i)));
    }
    return root;
}

// An object drawn with the tree.
struct MountedVehicle {
    // release() empties the caller's pointer, so from here on the tree is reached through
    // object.model_instance.
    explicit MountedVehicle(std::unique_ptr<dvModel> model) { object.model_instance = model.release(); }
    // Holds for trees whose root has the turret as its first child, as mounts_turret_with_guns
    // builds them.
    dvModel& turret() const { return *object.model_instance->getChild(0); }

    dynamic object;
};

TEST(WeaponMountsTest, WheelsAreTheTireNodesUpToEight)
{
    struct Case {
        const char* what;
        // A function and not a finished tree, because the vehicle takes the tree over and a
        // unique_ptr cannot be moved out of a const table.
        std::function<std::unique_ptr<dvModel>()> model;
        int wheels;
    };
    const Case cases[] = {
        {"ten tires", [] {
             auto root = model_node("body");
             for (int i = 0; i < 10; ++i)
                 add_child(*root, mounts_wheel_node("tire" + std::to_string(i), 2.0f));
             return root;
         }, 8},
        {"tires below other nodes", [] {
             auto root = model_node("body");
             dvModel* const axle = add_child(*root, model_node("axle"));
             add_child(*axle, mounts_wheel_node("front_tire_l", 2.0f));
             add_child(*axle, mounts_wheel_node("front_tire_r", 2.0f));
             return root;
         }, 2},
        // The hub's own search fills the last wheel; the hub itself finds no room after it.
        {"a tire holding eight tires", [] {
             auto root = model_node("body");
             dvModel* const hub = add_child(*root, mounts_wheel_node("tire_hub", 2.0f));
             for (int i = 0; i < 8; ++i)
                 add_child(*hub, mounts_wheel_node("tire" + std::to_string(i), 2.0f));
             return root;
         }, 8},
        {"no tires", [] { return model_node("body"); }, 0},
    };
    // The turning rate expected for the height of 2 used in all these cases, about 9.12 degrees
    // per unit.
    const float per_unit = 180.0f / (2.0f * std::numbers::pi_v<float> * std::numbers::pi_v<float>);
    for (const Case& c : cases) {
        MountedVehicle vehicle(c.model());
        // The search counts in the caller's variable, through its nested calls as well, so it has
        // to start at 0. Afterwards it holds the number of wheels found.
        int counter = 0;
        // The answer is false whether or not the wheels are full, so the number of wheels must be
        // read from the counter.
        EXPECT_FALSE(vehicle.object.find_tires(vehicle.object.model_instance, counter)) << c.what;
        EXPECT_EQ(counter, c.wheels) << c.what;
        for (int i = 0; i < 8; ++i) {
            const tire_state& tire = vehicle.object.tires[i];
            EXPECT_EQ(tire.present, i < c.wheels ? 1 : 0) << c.what << " " << i;
            EXPECT_EQ(tire.node != nullptr, i < c.wheels) << c.what << " " << i;
            if (i < c.wheels) {
                EXPECT_NE(std::strstr(tire.node->getMeshName(), "tire"), nullptr);
                EXPECT_FLOAT_EQ(tire.degrees_per_unit, per_unit) << c.what << " " << i;
            }
        }
        // Nothing is written past the last wheel.
        EXPECT_EQ(vehicle.object.weapon_group, 0) << c.what;
    }
}

TEST(WeaponMountsTest, FlatWheelDoesNotTurn)
{
    auto root = model_node("body");
    add_child(*root, mounts_wheel_node("tire_flat", 0.0f));
    MountedVehicle vehicle(std::move(root));
    int counter = 0;
    vehicle.object.find_tires(vehicle.object.model_instance, counter);
    // A wheel without height still takes its place among the wheels; just its rate must come out
    // as 0 and not as the result of a division by zero.
    ASSERT_EQ(counter, 1);
    EXPECT_EQ(vehicle.object.tires[0].degrees_per_unit, 0.0f);
}

TEST(WeaponMountsTest, MountsAreTheTurretsWeaponChildrenUpToFour)
{
    // Five guns for the four mounts of a group: the last gun gets no mount but still counts among
    // the recorded offsets.
    MountedVehicle vehicle(mounts_turret_with_guns(5));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(vehicle.object.has_mount(0, i)) << i;
        const weapon_mount& mount = vehicle.object.mounts[0][i];
        EXPECT_EQ(mount.turret_node, &vehicle.turret());
        EXPECT_EQ(mount.barrel_node, vehicle.turret().getChild(i));
        EXPECT_EQ(mount.tag_kind, TAG_GUN);
        EXPECT_EQ(mount.pitch_max, 45.0f);
        // Every child of the turret is recorded relative to its pivot.
        EXPECT_EQ(mount.n_offsets, 5);
        EXPECT_EQ(mount.offsets[4].z, 4.0f);
        // Gun tags make no turret or missile mounts.
        EXPECT_FALSE(vehicle.object.has_mount(1, i)) << i;
        EXPECT_FALSE(vehicle.object.has_mount(2, i)) << i;
    }
    EXPECT_EQ(vehicle.object.mounts_built, 1);

    // The pairs lie one step outside the three groups and the four mounts of a group, on both
    // sides. has_mount must answer false for them.
    const int outside[][2] = {{0, 4}, {0, -1}, {3, 0}, {-1, 0}};
    for (const auto& at : outside)
        EXPECT_FALSE(vehicle.object.has_mount(at[0], at[1])) << at[0] << "," << at[1];
}

TEST(WeaponMountsTest, EachGroupTakesItsOwnKind)
{
    auto root = model_node("hull");
    dvModel* const turret = add_child(*root, model_node("turret_a"));
    // The node is called gun but carries a turret tag, and group 1 takes it, so the kind of the
    // tag picks the group.
    add_child(*turret, model_node("gun", {mounts_muzzle_tag(TAG_TURRET, 0.0f)}));
    add_child(*turret, model_node("missile_pod", {mounts_muzzle_tag(TAG_MISSILE, 0.0f)}));
    MountedVehicle vehicle(std::move(root));
    EXPECT_FALSE(vehicle.object.has_mount(0, 0));
    ASSERT_TRUE(vehicle.object.has_mount(1, 0));
    ASSERT_TRUE(vehicle.object.has_mount(2, 0));
    EXPECT_EQ(std::string(vehicle.object.mounts[1][0].barrel_node->getMeshName()), "gun");
    EXPECT_EQ(std::string(vehicle.object.mounts[2][0].barrel_node->getMeshName()), "missile_pod");
    EXPECT_EQ(vehicle.object.mounts[2][0].tag_kind, TAG_MISSILE);
    // One bit for each group: groups 1 and 2 are filled, which gives binary 110.
    EXPECT_EQ(vehicle.object.mounted_groups(), 0b110);
}

TEST(WeaponMountsTest, TurningNodeWithMoreThanEightDescendantsPosesTheFirstEight)
{
    auto turret = model_node("turret");
    dvModel* const barrel = add_child(*turret, model_node("gun", {mounts_muzzle_tag(TAG_GUN, 0.0f)}));
    barrel->localMatrix.setTranslation(dvVector(0, 0, 1));
    // The barrel is child 0 and part i is child i + 1, so child n of the twelve lies at z = n + 1.
    // The checks below rely on this.
    for (int i = 0; i < 11; ++i) {
        dvModel* const part = add_child(*turret, model_node("part" + std::to_string(i)));
        part->localMatrix.setTranslation(dvVector(0, 0, static_cast<float>(i + 2)));
    }
    // Alone on the heap, so that writing past the record is caught.
    auto mount = std::make_unique<weapon_mount>();
    // The turret sits at the origin here, so each recorded offset equals the child's own
    // translation.
    mount->attach(turret.get(), barrel, TAG_GUN);
    ASSERT_EQ(mount->n_offsets, 8);
    EXPECT_EQ(mount->offsets[7].z, 8.0f);

    // The pitch comes first and the yaw second; one step takes a quarter, 40 / 4 = 10 degrees.
    mount->aim(0.0f, 40.0f, 0.1f);
    ASSERT_EQ(mount->yaw, 10.0f);
    for (int i = 0; i < turret->getChildCount(); ++i) {
        const dvMatrix& matrix = turret->getChild(i)->localMatrix;
        const float z = static_cast<float>(i + 1);
        // The recorded children swing round on a circle: child 7, 8 units out, moves to x of about
        // 1.39 and z of about 7.88. Children 8 to 11 have no recorded offset and must keep their
        // places.
        if (i < 8) {
            // Turned about the pivot with the turret.
            EXPECT_NEAR(matrix.m[3][0], z * std::sin(10.0f * std::numbers::pi_v<float> / 180.0f), 1e-5) << i;
            EXPECT_NEAR(matrix.m[3][2], z * std::cos(10.0f * std::numbers::pi_v<float> / 180.0f), 1e-5) << i;
        } else {
            EXPECT_EQ(matrix.m[3][0], 0.0f) << i;
            EXPECT_EQ(matrix.m[3][2], z) << i;
        }
    }
}

TEST(WeaponMountsTest, AimStepsAQuarterWayAndKeepsThePitchInItsLimits)
{
    MountedVehicle vehicle(mounts_turret_with_guns(1));
    ASSERT_TRUE(vehicle.object.has_mount(0, 0));
    weapon_mount& mount = vehicle.object.mounts[0][0];

    mount.aim(0.0f, 0.0f, 0.1f);
    EXPECT_EQ(mount.yaw, 0.0f);

    // From rest one step gives a pitch of 80 / 4 = 20 and a yaw of -40 / 4 = -10.
    mount.aim(80.0f, -40.0f, 0.1f);
    EXPECT_EQ(mount.yaw, -10.0f);
    EXPECT_EQ(mount.pitch, 20.0f);
    // The turret keeps its pivot and turns about the model's up axis.
    const dvMatrix& turret = vehicle.turret().localMatrix;
    EXPECT_EQ(turret.m[3][0], 1.0f);
    EXPECT_EQ(turret.m[3][2], 3.0f);
    EXPECT_NEAR(turret.m[2][0], std::sin(-10.0f * std::numbers::pi_v<float> / 180.0f), 1e-6);
    // The barrel is raised: its muzzle axis (row 2) gains height.
    const dvMatrix& barrel = mount.barrel_node->localMatrix;
    // At a pitch of 20 degrees the axis gains sin 20, about 0.34, so 0.3 settles the direction as
    // well as the amount.
    EXPECT_GT(barrel.m[2][1], 0.3f);

    // Repeated steps run into the upper limit of 45 and stop there. The forty steps down that
    // follow must end at the lower limit of 0 and not below it.
    for (int i = 0; i < 20; ++i)
        mount.aim(80.0f, -40.0f, 0.1f);
    EXPECT_EQ(mount.pitch, 45.0f);
    for (int i = 0; i < 40; ++i)
        mount.aim(-80.0f, -40.0f, 0.1f);
    EXPECT_EQ(mount.pitch, 0.0f);
}

TEST(WeaponMountsTest, MuzzleElevationLowersBothLimitsOnce)
{
    struct Case {
        float tilt;
        float pitch_min;
        float pitch_max;
    };
    // Both limits drop by the size of the muzzle's own elevation: 0 - 10 = -10 and 45 - 10 = 35.
    // The sign of the tilt plays no part, so -10 gives the same pair as 10.
    const Case cases[] = {{0.0f, 0.0f, 45.0f}, {10.0f, -10.0f, 35.0f}, {-10.0f, -10.0f, 35.0f}};
    for (const Case& c : cases) {
        auto turret = model_node("turret");
        dvModel* const barrel = add_child(*turret, model_node("gun", {mounts_muzzle_tag(TAG_GUN, 0.0f, c.tilt)}));
        weapon_mount mount;
        mount.attach(turret.get(), barrel, TAG_GUN);
        vec3d start;
        vec3d end;
        // The second call must find the limits already settled. Taking the 10 degrees off twice
        // would give -20 and 25.
        for (int call = 0; call < 2; ++call) {
            ASSERT_TRUE(weapon_mount_muzzle(mount, 0, start, end)) << c.tilt;
            EXPECT_NEAR(mount.pitch_min, c.pitch_min, 1e-3) << c.tilt;
            EXPECT_NEAR(mount.pitch_max, c.pitch_max, 1e-3) << c.tilt;
        }
        EXPECT_EQ(mount.limits_set, 1);
        // The barrel has a single gun tag, so asking for the one after it fails. The mount below,
        // never attached to a node, fails for index 0 too.
        EXPECT_FALSE(weapon_mount_muzzle(mount, 1, start, end));
    }
    weapon_mount bare;
    vec3d start;
    vec3d end;
    EXPECT_FALSE(weapon_mount_muzzle(bare, 0, start, end));
}

TEST(WeaponMountsTest, MuzzleIsTheNthTagThroughTheBarrelsAccumulatedMatrix)
{
    auto turret = model_node("turret");
    // The turret tag comes first but is of another kind and is not counted, so index 1 means the
    // second gun tag, at height 2.
    dvModel* const barrel = add_child(*turret, model_node("gun", {mounts_muzzle_tag(TAG_TURRET, 0.0f), mounts_muzzle_tag(TAG_GUN, 1.0f),
                                                                mounts_muzzle_tag(TAG_GUN, 2.0f)}));
    // Set by hand, since nothing here draws the model and works the matrix out. The muzzle has to
    // go through this one and not through localMatrix.
    barrel->worldMatrix.setTranslation(dvVector(0, 0, 5));
    weapon_mount mount;
    mount.attach(turret.get(), barrel, TAG_GUN);
    vec3d start;
    vec3d end;
    ASSERT_TRUE(weapon_mount_muzzle(mount, 1, start, end));
    // Model (0, 2, 5) -> object (5, 0, 2).
    EXPECT_EQ(start.x, 5.0);
    EXPECT_EQ(start.z, 2.0);
    // The tag's second point lies one further along the model's z, so 5 + 1 = 6 on the object's x.
    EXPECT_EQ(end.x, 6.0);
}

TEST(WeaponMountsTest, MountBelowTheHullAimsDownward)
{
    // A muzzle at height -1 marks the mount as hanging below the hull, which turns the limits
    // over: 0 to 45 becomes -45 to 0.
    MountedVehicle vehicle(mounts_turret_with_guns(1, TAG_GUN, -1.0f));
    dynamic target;
    struct Case {
        double target_z;
        float pitch_from;
        float pitch_to;
    };
    // Above, the barrel cannot rise; below, it goes down to the turned-over limit.
    const Case cases[] = {{500.0, 0.0f, 0.0f}, {-500.0, -45.0f, -45.0f}};
    for (const Case& c : cases) {
        vec3d_set(target.pos, 100.0, 0.0, c.target_z);
        // Enough steps to run into a limit. The vehicle is shared by both cases, so the second one
        // starts from the pitch the first one left.
        for (int frame = 0; frame < 30; ++frame)
            vehicle.object.aim_mounts(&target, 0, 0);
        const weapon_mount& mount = vehicle.object.mounts[0][0];
        EXPECT_EQ(mount.pitch_min, -45.0f);
        EXPECT_EQ(mount.pitch_max, 0.0f);
        EXPECT_GE(mount.pitch, c.pitch_from) << c.target_z;
        EXPECT_LE(mount.pitch, c.pitch_to) << c.target_z;
    }
}

TEST(WeaponMountsTest, TargetAbeamTurnsTheYawInTheObjectsFrame)
{
    MountedVehicle vehicle(mounts_turret_with_guns(1));
    // Nose along world +y, lateral axis along world -x: a target at world -x is abeam.
    frame3d_set_column(vehicle.object.orient, 0, 0.0, 1.0, 0.0);
    frame3d_set_column(vehicle.object.orient, 1, -1.0, 0.0, 0.0);
    frame3d_set_column(vehicle.object.orient, 2, 0.0, 0.0, 1.0);
    dynamic target;
    // In the object's frame this target is at (0, 100, 0): its product with the nose column is 0
    // and with the lateral column 100. Read in world axes it would seem to lie behind.
    vec3d_set(target.pos, -100.0, 0.0, 0.0);
    vehicle.object.aim_mounts(&target, 0, 0);
    EXPECT_NEAR(vehicle.object.mounts[0][0].yaw, -25.0f, 1e-4);
    EXPECT_EQ(vehicle.object.mounts[0][0].pitch, 0.0f);

    // A target dead ahead leaves the yaw where it is.
    vec3d_set(target.pos, 0.0, 100.0, 0.0);
    vehicle.object.aim_mounts(&target, 0, 0);
    EXPECT_NEAR(vehicle.object.mounts[0][0].yaw, -25.0f, 1e-4);
}

TEST(WeaponMountsTest, WithoutTargetTheYawDriftsToRestByQuarters)
{
    MountedVehicle vehicle(mounts_turret_with_guns(1));
    // The question also builds the mounts, so it has to come before the angles are set by hand.
    ASSERT_TRUE(vehicle.object.has_mount(0, 0));
    weapon_mount& mount = vehicle.object.mounts[0][0];
    mount.yaw = 20.0f;
    mount.pitch = 8.0f;
    float expected_yaw = 20.0f;
    float expected_pitch = 8.0f;
    for (int frame = 0; frame < 5; ++frame) {
        vehicle.object.aim_mounts(nullptr, 0, 0);
        // The yaw comes to rest at 0.1 and the pitch at 0. In the first frame 20 goes to 20 + (0.1
        // - 20) / 4 = 15.025 and 8 goes to 6.
        expected_yaw += (0.1f - expected_yaw) / 4.0f;
        expected_pitch -= expected_pitch / 4.0f;
        EXPECT_FLOAT_EQ(mount.yaw, expected_yaw) << frame;
        EXPECT_FLOAT_EQ(mount.pitch, expected_pitch) << frame;
    }
    // A missing mount is left alone.
    vehicle.object.aim_mounts(nullptr, 0, 1);
    // With a single gun on the turret, mount 1 of group 0 is not attached. Its yaw must stay at
    // exactly 0 and not drift toward 0.1.
    EXPECT_EQ(vehicle.object.mounts[0][1].yaw, 0.0f);
}

}  // namespace
