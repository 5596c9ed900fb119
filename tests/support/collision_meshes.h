// Model trees for the collision tests, built in code: a box mesh (8 corners of 52-byte vertices,
// 12 outward triangles) and a two-node tree whose member sits behind a to_local matrix.
#pragma once

#include <memory>

#include "core/dv_math.h"
#include "model/dv_model.h"
#include "world/object_groups.h"

namespace test_support {

// Gives the node a box mesh from min to max (replacing any mesh it had), with the node's own box
// the same.
void give_box_mesh(dvModel& node, const dvVector& min, const dvVector& max);
// A node with a box mesh.
std::unique_ptr<dvModel> box_model(const dvVector& min, const dvVector& max);
// Frees what the collision code made and keeps in the group and its members (face normals, boxes),
// for groups the tests own.
void free_collision_caches(object_group& group);

// A root box with one member box placed by `placement` in the root's space; the member's group
// carries the inverse as its to_local matrix. Everything is freed with the tree.
class CollisionTree {
public:
    CollisionTree(const dvVector& root_min, const dvVector& root_max, const dvVector& member_min,
                  const dvVector& member_max, const dvMatrix& placement);
    CollisionTree(const CollisionTree&) = delete;
    CollisionTree& operator=(const CollisionTree&) = delete;
    ~CollisionTree();

    object_group& root() { return root_group_; }
    object_group& member() { return member_group_; }
    dvModel& root_model() { return *root_model_; }

private:
    std::unique_ptr<dvModel> root_model_;
    object_group root_group_;
    object_group member_group_;
    object_group* members_[1] = {};
    dvMatrix member_to_local_;
};

}  // namespace test_support
