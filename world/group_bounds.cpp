/*
 * Computes the box enclosing a model tree and caches it at two levels.
 * object_group::compute_bounds joins the boxes of its members with its own vertices and keeps the
 * result in the group. dynamic::bounding_box takes the top group's box, converts it to world axes
 * and keeps it in the object. While the done flag and box_state stay set, later calls reuse what
 * was stored.
 */
#include <algorithm>
#include <new>

#include "core/diagnostics.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "world/object_groups.h"

namespace {

// The smallest box holding every point added; empty until the first.
struct bounds_union {
    vec3d min{};
    vec3d max{};
    bool empty = true;

    void add(const vec3d& point)
    {
        // The first point sets both corners; growing from the zeroed corners would pull the origin
        // into the box.
        if (empty) {
            min = point;
            max = point;
            empty = false;
            return;
        }
        min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
        max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
    }

    void add(const object_group_bounds& box)
    {
        // Two opposite corners are enough, because both boxes lie along the same axes.
        add(box.min);
        add(box.max);
    }
};

vec3d transformed(const MeshFloat3& vertex, const dvMatrix& matrix)
{
    const dvVector moved = matrix.transform(dvVector(vertex[0], vertex[1], vertex[2]));
    return {moved.x, moved.y, moved.z};
}

// Packed positions are not the float triples the box is taken from: such a mesh is left out.
bool group_mesh_bounded(const dvMesh* mesh)
{
    // A group without a mesh passes, as its members may still give a box. A packed mesh rules out
    // the whole group, members included.
    return mesh == nullptr || !mesh->isPacked();
}

object_group_bounds* group_bounds_block(object_group& group)
{
    if (group.bounds == nullptr) {
        group.bounds = new (std::nothrow) object_group_bounds{};
        if (group.bounds == nullptr)
            alloc_failed("Group.cpp", __LINE__);
        // A fresh block starts zeroed, so the anchors-done flag is cleared along with it.
        group.flags &= ~OBJECT_GROUP_ANCHORS_DONE;
    }
    return group.bounds;
}

// Model axes (x right, y up, z forward) to world axes (x forward, y left, z up).
vec3d model_to_world_axes(const vec3d& v)
{
    return {v.z, -v.x, v.y};
}

} // namespace

bool object_group::compute_bounds(const dvMatrix& matrix)
{
    // The matrix counts only in the call that does the work; while the done flag is set, a call
    // with another matrix gets the first box.
    if ((flags & OBJECT_GROUP_BOUNDS_DONE) == 0 && model != nullptr && group_mesh_bounded(model->getMesh())) {
        bounds_union found;
        // Members and model children are paired by index, so the shorter of the two sets the
        // limit.
        const int children = std::min(model->getChildCount(), static_cast<int>(member_count));
        for (int i = 0; members != nullptr && i < children; ++i) {
            object_group* const member = members[i];
            // The member's box is read only after a true result, which is what tells that the
            // block exists.
            if (member != nullptr && member->compute_bounds(matrix * model_node_placement(*model->getChild(i))))
                found.add(*member->bounds);
        }
        const dvMesh* const mesh = model->getMesh();
        for (int i = 0; mesh != nullptr && i < mesh->vertexCount; ++i)
            found.add(transformed(mesh->storedPosition(i), matrix));
        // Nothing to enclose is no box, not an inverted one.
        if (!found.empty) {
            object_group_bounds* const block = group_bounds_block(*this);
            block->min = found.min;
            block->max = found.max;
            flags |= OBJECT_GROUP_HAS_BOUNDS;
        }
    }
    // Set even when no box was found, so a fruitless walk of the tree is not repeated.
    flags |= OBJECT_GROUP_BOUNDS_DONE;
    return (flags & OBJECT_GROUP_HAS_BOUNDS) != 0;
}

bool group_world_box(object_group* group, vec3d& min, vec3d& max)
{
    if (group == nullptr || group->model == nullptr || !group->compute_bounds(model_node_placement(*group->model)))
        return false;
    min = model_to_world_axes(group->bounds->min);
    max = model_to_world_axes(group->bounds->max);
    return true;
}

bool dynamic::bounding_box(vec3d& min, vec3d& max)
{
    // 0 is not yet tried, 1 is tried without a box, 2 is a stored box. Setting 1 before the
    // attempt makes a failure stick, and the caller's min and max are left untouched whenever the
    // result is false.
    if (box_state == 0) {
        box_state = 1;
        if (!group_world_box(model_group, box_min, box_max))
            return false;
        box_state = 2;
    }
    if (box_state != 2)
        return false;
    min = box_min;
    max = box_max;
    return true;
}
