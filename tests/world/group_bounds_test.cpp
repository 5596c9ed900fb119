// The box of a model group and its members, and the object's cached box in world axes.
#include <gtest/gtest.h>

#include <memory>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "objects/object_lifetime.h"
#include "region_fixture.h"
#include "support/object_kit.h"
#include "world/object_groups.h"

namespace region_test {
namespace {

// Builds groups by hand from small meshes, so that each expected box can be worked out from a few
// points.
class GroupBoundsTest : public RegionFixture {
protected:
    // A linked group whose model has the mesh, and a member group for one child node moved by
    // `child_offset` with the child's mesh.
    object_group* composite(const std::vector<dvVector>& mesh, const dvVector& child_offset,
                            const std::vector<dvVector>& child_mesh)
    {
        object_group* const group = group_create("COMPOSITE.3D");
        // The group takes the node over from its smart pointer; the child below stays part of this
        // node's tree, and the member group merely points at it.
        group->model = test_support::model_node("ROOT").release();
        test_support::give_mesh(*group->model, "ROOT", mesh);
        dvModel* const child = test_support::add_child(*group->model, test_support::model_node("CHILD"));
        child->nodeMatrix.setTranslation(child_offset);
        test_support::give_mesh(*child, "CHILD", child_mesh);
        object_group* const member = group_create("CHILD");
        member->model = child;
        group->members = new object_group*[1]{member};
        // The count has to match the array, as it is all that tells how many members there are to
        // walk.
        group->member_count = 1;
        group_link(group);
        return group;
    }

    static void expect_near(const vec3d& v, double x, double y, double z)
    {
        EXPECT_NEAR(v.x, x, 1e-5);
        EXPECT_NEAR(v.y, y, 1e-5);
        EXPECT_NEAR(v.z, z, 1e-5);
    }
};

TEST_F(GroupBoundsTest, UnionOfMeshAndMembersCachedOnce)
{
    object_group* const group = composite({{-1, 0, 0}, {2, 3, -4}}, {10, 0, 0}, {{0, 0, 0}, {1, 1, 1}});
    dvMatrix lifted;
    lifted.setTranslation({0, 5, 0});
    ASSERT_TRUE(group->compute_bounds(lifted));
    // The root's points span (-1, 0, -4) to (2, 3, 0), and the child's, moved by 10, span (10, 0,
    // 0) to (11, 1, 1). Together that is (-1, 0, -4) to (11, 3, 1), and the matrix then adds 5 to
    // y.
    expect_near(group->bounds->min, -1, 5, -4);
    // The member is moved by its node, then by the matrix.
    expect_near(group->bounds->max, 11, 8, 1);
    EXPECT_EQ(group->flags & (OBJECT_GROUP_BOUNDS_DONE | OBJECT_GROUP_HAS_BOUNDS),
              OBJECT_GROUP_BOUNDS_DONE | OBJECT_GROUP_HAS_BOUNDS);

    test_support::give_mesh(*group->model, "ROOT", {{100, 100, 100}});
    // Both the mesh and the matrix have changed, yet the first box is returned. Later changes to a
    // model do not reach a box already computed.
    ASSERT_TRUE(group->compute_bounds(dvMatrix()));
    expect_near(group->bounds->max, 11, 8, 1);  // computed once
}

TEST_F(GroupBoundsTest, NoBoxForAnExcludedMeshOrNothingToEnclose)
{
    object_group* const excluded = composite({{1, 1, 1}}, {}, {{2, 2, 2}});
    test_support::give_mesh(*excluded->model, "ROOT", {{1, 1, 1}}, MESH_PACKED_POSITIONS);
    // One mesh with packed positions denies the box to the whole group, although the member's mesh
    // has a usable point.
    EXPECT_FALSE(excluded->compute_bounds(dvMatrix()));
    EXPECT_EQ(excluded->bounds, nullptr);

    object_group* const empty = composite({}, {}, {});
    EXPECT_FALSE(empty->compute_bounds(dvMatrix())) << "no point is no box, not an inverted one";
    // The attempt is marked as done even without a box, so it counts as settled.
    EXPECT_NE(empty->flags & OBJECT_GROUP_BOUNDS_DONE, 0);
}

TEST_F(GroupBoundsTest, ObjectBoxInWorldAxesCachedAndAFailureKept)
{
    object_group* const group = composite({{-1, 0, 0}, {2, 3, -4}}, {10, 0, 0}, {{0, 0, 0}, {1, 1, 1}});
    group->model->localMatrix.setTranslation({0, 5, 0});
    dynamic* const ship = light(type_rock);
    ship->model_group = group;
    vec3d first;
    vec3d second;
    ASSERT_TRUE(ship->bounding_box(first, second));
    expect_near(first, -4, 1, 5);   // (z, -x, y) of the model minimum (-1, 5, -4)
    // The model maximum (11, 8, 1) turned the same way. Since x changes its sign, the second
    // corner has the smaller y, so the corners are not a minimum and a maximum on each axis.
    expect_near(second, 1, -11, 8);
    // State 2 stands for a box that is ready and state 1, below, for a failed attempt.
    EXPECT_EQ(ship->box_state, 2);

    dynamic* const bare = light(type_rock);
    object_group* const excluded = composite({{1, 1, 1}}, {}, {});
    test_support::give_mesh(*excluded->model, "ROOT", {{1, 1, 1}}, MESH_PACKED_POSITIONS);
    bare->model_group = excluded;
    EXPECT_FALSE(bare->bounding_box(first, second));
    // The new mesh has no excluding flag and could give a box, so a second refusal can come only
    // from the remembered failure.
    test_support::give_mesh(*excluded->model, "ROOT", {{1, 1, 1}});
    EXPECT_FALSE(bare->bounding_box(first, second)) << "a failed box is not tried again";
    EXPECT_EQ(bare->box_state, 1);

    for (dynamic* object : {ship, bare}) {
        // The parts are freed while the object that refers to them still exists.
        object->free_parts(false);
        dynamic_release(object);
    }
}

}  // namespace
}  // namespace region_test
