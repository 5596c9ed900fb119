/*
 * Turns a model file into a tree of object groups that mirrors the model's nodes. load_model_file
 * loads the model, creates the root group and sizes it, then model_group_members descends through
 * the children and gives each one a member group. The root is linked into the group chain last,
 * when its tree is complete. Running out of memory for a member or a matrix goes to alloc_failed,
 * while a failed model allocation returns null.
 */
#include "mission/model_groups.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/dv_math.h"
#include "model/dv_model.h"
#include "ship/gamer.h"
#include "world/object_groups.h"

namespace {

constexpr const char* model_group_source = "scripts";

float model_group_distance(const dvVector& a, const dvVector& b)
{
    return (a - b).length();
}

// The members of a node's group, one per child node, each sized by its own box.
void model_group_members(object_group& group, const dvModel& node)
{
    group.to_local = new (std::nothrow) dvMatrix;
    if (group.to_local == nullptr)
        alloc_failed(model_group_source, __LINE__);
    // The inverse of the node's matrix leads from the space the node is placed in back to the
    // node's own space.
    group.to_local->inverse(node.nodeMatrix);
    group.member_count = static_cast<int16_t>(node.getChildCount());
    // A node without children ends the recursion.
    if (group.member_count == 0)
        return;
    // The trailing parentheses set every pointer to null until its member is stored.
    group.members = new (std::nothrow) object_group*[static_cast<size_t>(group.member_count)]();
    if (group.members == nullptr)
        alloc_failed(model_group_source, __LINE__);
    for (int i = 0; i < group.member_count; ++i) {
        dvModel* const child = node.getChild(i);
        object_group* const member = new (std::nothrow) object_group;
        if (member == nullptr)
            alloc_failed(model_group_source, __LINE__);
        // The radius is the distance from the origin to the farther of the two box corners:
        // lengths of 3 and 4 give 4.
        member->radius = std::max(child->boundsMin.length(), child->boundsMax.length());
        member->model = child;
        group.members[i] = member;
        model_group_members(*member, *child);
    }
}

}  // namespace

const char* player_model_texture(const char* model_file)
{
    // The comparison ignores case but needs the whole name, so load_model_file must strip its
    // suffix before asking.
    const bool commander =
        strcasecmp(model_file, "officer_mcmdr.3d") == 0 || strcasecmp(model_file, "officer_fcmdr.3d") == 0;
    return commander && gamer != nullptr ? gamer->selfTexture : nullptr;
}

object_group* load_model_file(const char* file_name)
{
    std::string name = file_name;
    // One trailing capital C is not part of the file's name: "ship.3dC" loads "ship.3d". The group
    // is created under the shortened name too.
    if (!name.empty() && name.back() == 'C')
        name.pop_back();
    dvModel* const model = new (std::nothrow) dvModel(name.c_str(), player_model_texture(name.c_str()), false);
    if (model == nullptr)
        return nullptr;
    if (debug_log != nullptr && debug_level > 3)
        std::fprintf(debug_log, "Loading group %s\n", file_name);
    object_group* const group = group_create(name.c_str());
    const dvVector centre = model->nodeMatrix.getTranslation();
    // The root is measured from its node's translation, whereas the members are measured from the
    // origin.
    group->radius = std::max(model_group_distance(centre, model->boundsMin), model_group_distance(model->boundsMax, centre));
    group->flags = 0;
    group->model = model;
    model_group_members(*group, *model);
    group_link(group);
    return group;
}
