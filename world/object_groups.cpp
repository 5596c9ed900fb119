/*
 * Looks up, builds and frees groups through one doubly linked cache chain. A model name goes to
 * find_group, which searches the chain before it loads. An instance file goes through load_group
 * to group_from_instances, which turns each known placement into an object whose model group again
 * comes from find_group. group_create makes a record outside the chain; lookups see it once
 * group_link has put it in. flush_groups removes one group a call from the oldest end, passing
 * over those flagged keep or still named as a member. The linked flag tells shared groups from
 * private member nodes.
 */
#include "world/object_groups.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/dv_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "mission/group_files.h"
#include "mission/model_groups.h"
#include "model/dv_model.h"
#include "model/instance_files.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"

// Head and tail of the cache chain, null together when it is empty. Lookups walk from the newest
// along older; flushing walks from the oldest along newer.
object_group* group_newest = nullptr;
object_group* group_oldest = nullptr;

namespace {

constexpr const char* group_source = ".\\Group.cpp";
constexpr float unbounded_group_radius = 1073676288.0f;

// Equal without regard to case, the request's trailing upper-case "C" dropped (a scene-style
// "X.3DC" finds the group cached as "X.3D").
bool group_name_matches(const char* cached, const char* requested)
{
    // For "X.3DC" the length drops from 5 to 4 and fits "X.3D". A lower-case "c" is kept, so
    // "x.3dc" stays at 5 and misses that entry.
    size_t length = std::strlen(requested);
    if (length > 0 && requested[length - 1] == 'C')
        --length;
    return std::strlen(cached) == length && strncasecmp(cached, requested, length) == 0;
}

object_group* cached_group(const char* name)
{
    for (object_group* group = group_newest; group != nullptr; group = group->older) {
        if (group->file_name != nullptr && group_name_matches(group->file_name, name))
            return group;
    }
    return nullptr;
}

// Compares the whole name, because group_name_matches shortens the request: a scene cached under a
// name ending in "C" would not match its own name there.
object_group* cached_exactly(const char* name)
{
    for (object_group* group = group_newest; group != nullptr; group = group->older) {
        if (group->file_name != nullptr && strcasecmp(group->file_name, name) == 0)
            return group;
    }
    return nullptr;
}

// A missing neighbour is replaced by the chain end on that side, so head and tail stay right. The
// linked flag stays set; flush_groups frees the record straight afterwards.
void group_unlink(object_group* group)
{
    (group->newer != nullptr ? group->newer->older : group_newest) = group->older;
    (group->older != nullptr ? group->older->newer : group_oldest) = group->newer;
    group->older = nullptr;
    group->newer = nullptr;
}

void delete_instance_models(object_group* group)
{
    for (dynamic* object = group->instances; object != nullptr; object = object->next) {
        if ((object->flags & DYN_FLAG_PLACED) == 0)
            continue;
        delete object->model_instance;
        // Cleared because a scene's objects can outlive the group, and load_model makes a new
        // instance only where this is null.
        object->model_instance = nullptr;
    }
}

// Only objects the group made go with it; a scene's members belong to the region items.
void free_owned_instances(object_group* group)
{
    if (!group->owns_instances)
        return;
    while (group->instances != nullptr) {
        // Taken off the head before its release, so next is not read from a released object.
        dynamic* const object = group->instances;
        group->instances = object->next;
        object->next = nullptr;
        object->free_parts(false);
        dynamic_release(object);
    }
    group->instance_count = 0;
}

void free_members(object_group* group)
{
    // Linked members survive this, as group_free_member returns at once for them. member_count
    // keeps its value; the null array is what stops later loops.
    for (int i = 0; group->members != nullptr && i < group->member_count; ++i)
        group_free_member(group->members[i]);
    delete[] group->members;
    group->members = nullptr;
}

// Whether the group is a member of the node or of one of the node's own (unlinked) members.
bool node_uses(const object_group& node, const object_group* group)
{
    for (int i = 0; node.members != nullptr && i < node.member_count; ++i) {
        const object_group* const member = node.members[i];
        if (member == group)
            return true;
        // Linked members are not entered: they stand in the chain themselves, where group_is_used
        // checks them in turn.
        if (member != nullptr && (member->flags & OBJECT_GROUP_LINKED) == 0 && node_uses(*member, group))
            return true;
    }
    return false;
}

// A shared model group that a scene still names as a member goes after that scene.
bool group_is_used(const object_group* group)
{
    for (const object_group* other = group_newest; other != nullptr; other = other->older) {
        if (other != group && node_uses(*other, group))
            return true;
    }
    return false;
}

// Leaves the model alone: the caller has already deleted it or, for a member node, left it to the
// parent.
void free_record(object_group* group)
{
    delete group->to_local;
    delete[] group->face_normals;
    delete group->bounds;
    delete[] group->file_name;
    delete group;
}

// Object-type index whose model file is the name, or -1.
int type_of_model(const char* name)
{
    // The first match wins when several types share a model file; a table that is not there gives
    // -1.
    for (int type = 0; object_type_files != nullptr && type < object_type_count; ++type) {
        const char* const model = object_type_files[type].model_file;
        if (model != nullptr && strcasecmp(model, name) == 0)
            return type;
    }
    return -1;
}

dynamic* make_instance_object(const placed_instance& instance)
{
    dynamic* const object = dynamic_allocate();
    object->flags = DYN_FLAG_PLACED;
    // This may load the model; when that fails the object keeps a null group, which load_model
    // accepts.
    object->model_group = find_group(instance.name);
    object->orient = instance.frame;
    object->pos = instance.frame.origin;
    return object;
}

}  // namespace

// The group must not be in the chain already, since both its links are overwritten. The tail
// changes only when the chain was empty.
void group_link(object_group* group)
{
    group->older = group_newest;
    group->newer = nullptr;
    if (group_newest != nullptr)
        group_newest->newer = group;
    if (group_oldest == nullptr)
        group_oldest = group;
    group->flags = static_cast<int16_t>(group->flags | OBJECT_GROUP_LINKED);
    group_newest = group;
}

object_group* find_group(const char* model_file)
{
    if (model_file == nullptr)
        return nullptr;
    if (object_group* const cached = cached_group(model_file))
        return cached;
    if (strcasecmp(model_file, "NULL.3DC") == 0)
        return load_group_file(model_file, nullptr);
    return load_model_file(model_file);
}

object_group* group_create(const char* file_name)
{
    object_group* const group = new (std::nothrow) object_group;
    const size_t length = std::strlen(file_name);
    char* const name = new (std::nothrow) char[length + 1];
    // Covers both allocations before either is used; alloc_failed ends the program. The copy below
    // takes length + 1 bytes to carry the terminating zero along.
    if (group == nullptr || name == nullptr)
        alloc_failed(group_source, __LINE__);
    std::memcpy(name, file_name, length + 1);
    group->file_name = name;
    group->flags = OBJECT_GROUP_CREATED;
    group->radius = unbounded_group_radius;
    return group;
}

bool flush_groups()
{
    // Freeing a scene can end its hold on shared model groups, so a later call may free a group
    // that this one passed over.
    object_group* group = group_oldest;
    while (group != nullptr && ((group->flags & OBJECT_GROUP_KEEP) != 0 || group_is_used(group)))
        group = group->newer;
    if (group == nullptr)
        return false;
    // A scene read from a group file has nested member nodes but no model.
    free_members(group);
    // Instance models share the meshes of the group's model, so they have to go before it does.
    if (group->model != nullptr)
        delete_instance_models(group);
    free_owned_instances(group);
    delete group->model;
    group->model = nullptr;
    if (debug_log != nullptr && debug_level > 2)
        std::fprintf(debug_log, "Flushing group %s\n", group->file_name != nullptr ? group->file_name : "");
    group_unlink(group);
    free_record(group);
    return true;
}

void group_free_member(object_group* member)
{
    if (member == nullptr || (member->flags & OBJECT_GROUP_LINKED) != 0)
        return;
    // Comes back here for each nested node, so a tree of unlinked members is freed from the leaves
    // up.
    free_members(member);
    delete_instance_models(member);
    free_owned_instances(member);
    // Its model is a part of the parent group's model.
    member->model = nullptr;
    free_record(member);
}

object_group* load_group(const char* file_name)
{
    // Only a group that was made is cached: a file without instances gives null and is read again
    // on the next call.
    if (object_group* const cached = cached_exactly(file_name))
        return cached;
    const std::vector<placed_instance> placed = read_instance_file(file_name);
    return group_from_instances(file_name, placed);
}

object_group* group_from_instances(const char* file_name, std::span<const placed_instance> placed)
{
    // Null is for an empty list only. When every instance is skipped, a group without objects is
    // still linked and returned.
    if (placed.empty())
        return nullptr;
    object_group* const group = group_create(file_name);
    group->owns_instances = true;
    for (const placed_instance& instance : placed) {
        if (instance.name == nullptr || type_of_model(instance.name) < 0)
            continue;
        dynamic* const object = make_instance_object(instance);
        // Added at the head, so the list runs backwards: instances A, B, C end up as C, B, A.
        object->next = group->instances;
        group->instances = object;
        ++group->instance_count;
    }
    group_link(group);
    return group;
}

void dynamic::load_model()
{
    // An object that already has its model is left as it is, so repeated calls do not replace it.
    if (model_instance != nullptr || model_group == nullptr || model_group->model == nullptr ||
        model_group->file_name == nullptr)
        return;
    // The group's file name is the preloaded tree's: the instance is a clone of it, sharing its
    // meshes.
    const char* const file = model_group->file_name;
    model_instance = new (std::nothrow) dvModel(file, player_model_texture(file), false);
    if (model_instance == nullptr)
        alloc_failed(group_source, __LINE__);
    if (items != nullptr && is_person())
        items->setBodyModel(model_instance);
}

int random_fighter_model()
{
    // Searched on each call: the type table can be reloaded.
    int first = -1;
    int last = -1;
    // Starts at 1, which keeps 0 free as the answer for no fighter.
    for (int type = 1; object_type_files != nullptr && type < object_type_count; ++type) {
        const char* const model = object_type_files[type].model_file;
        if (model == nullptr || strcasecmp(model, "EJECTPOD.3D") == 0 || object_types[type].type != OBJTYPE_FIGHTER)
            continue;
        if (first < 0)
            first = type;
        last = type;
    }
    if (first < 0)
        return 0;
    // Draws from first to last, both included: with first 3 and last 7, a draw of 12 gives 12 % 5
    // = 2 and so index 5.
    return last - game_rand() % (last - first + 1);
}
