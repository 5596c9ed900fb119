/*
 * Builds box meshes and a two-node collision tree in memory. give_box_mesh fills a node, box_model
 * wraps it in a new one, and CollisionTree joins two such nodes and points its object groups at
 * them. The caches that collision code hangs on the groups are freed separately.
 */
#include "support/collision_meshes.h"

#include "model/mesh.h"
#include "support/object_kit.h"

namespace test_support {

namespace {

// Corners numbered by bits as the collision code numbers them; triangles wound so that
// (p1 - p0) x (p2 - p1) points out of the box.
constexpr int mesh_box_triangles[12][3] = {{0, 2, 1}, {0, 3, 2}, {3, 6, 2}, {3, 7, 6}, {1, 6, 5}, {1, 2, 6},
                                           {6, 4, 5}, {7, 4, 6}, {4, 3, 0}, {7, 3, 4}, {1, 4, 0}, {1, 5, 4}};

// Corners 0 to 3 lie on the min z side and 4 to 7 on the max z side. Corner 5, for example, is max
// x, min y, max z.
MeshFloat3 mesh_box_corner(const dvVector& min, const dvVector& max, int i)
{
    const bool x_max = i == 1 || i == 2 || i == 5 || i == 6;
    const bool y_max = i == 2 || i == 3 || i == 6 || i == 7;
    return {x_max ? max.x : min.x, y_max ? max.y : min.y, i >= 4 ? max.z : min.z};
}

}  // namespace

void give_box_mesh(dvModel& node, const dvVector& min, const dvVector& max)
{
    auto* const mesh = new dvMesh;
    mesh->name = "BOX";
    mesh->vertexCount = 8;
    for (int i = 0; i < 8; ++i) {
        const MeshFloat3 p = mesh_box_corner(min, max, i);
        mesh->positions.push_back(p);
        RenderVertex vertex{};
        vertex.position[0] = p[0];
        vertex.position[1] = p[1];
        vertex.position[2] = p[2];
        mesh->renderVertices.push_back(vertex);
    }
    for (const auto& triangle : mesh_box_triangles) {
        for (const int corner : triangle)
            mesh->indices.push_back(static_cast<uint16_t>(corner));
    }
    mesh->faceCount = 12;
    mesh->triangleCount = 12;
    mesh->renderVertexCount = 8;
    mesh->boxMin = {min.x, min.y, min.z};
    mesh->boxMax = {max.x, max.y, max.z};
    // The node's own reference, taken before the old mesh is released and replaced.
    mesh->addRef();
    if (node.mesh != nullptr)
        node.mesh->release();
    node.mesh = mesh;
    node.boundsMin = min;
    node.boundsMax = max;
}

std::unique_ptr<dvModel> box_model(const dvVector& min, const dvVector& max)
{
    auto node = std::make_unique<dvModel>();
    give_box_mesh(*node, min, max);
    return node;
}

// Goes down through the members, skipping empty slots. Pointers are nulled after the delete, so a
// second call does no harm.
void free_collision_caches(object_group& group)
{
    delete[] group.face_normals;
    group.face_normals = nullptr;
    delete group.bounds;
    group.bounds = nullptr;
    for (int i = 0; group.members != nullptr && i < group.member_count; ++i) {
        if (group.members[i] != nullptr)
            free_collision_caches(*group.members[i]);
    }
}

CollisionTree::CollisionTree(const dvVector& root_min, const dvVector& root_max, const dvVector& member_min,
                             const dvVector& member_max, const dvMatrix& placement)
    : root_model_(box_model(root_min, root_max))
{
    dvModel* const child = add_child(*root_model_, box_model(member_min, member_max));
    child->nodeMatrix = placement;
    // Placement takes the member's space to the root's, so its inverse takes root coordinates to
    // the member's.
    member_to_local_.inverse(placement);
    member_group_.model = child;
    member_group_.to_local = &member_to_local_;
    members_[0] = &member_group_;
    root_group_.model = root_model_.get();
    root_group_.members = members_;
    root_group_.member_count = 1;
}

// Runs while the groups and members_ still exist; the models go afterwards with root_model_.
CollisionTree::~CollisionTree()
{
    free_collision_caches(root_group_);
}

}  // namespace test_support
