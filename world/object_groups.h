// Object groups: the composite models that objects are drawn and collide with, loaded once and
// cached in a chain from the newest to the oldest.
#pragma once

#include <cstdint>
#include <span>

#include "core/vec3d.h"
#include "model/instance_files.h"

struct dynamic;
class dvModel;
class dvMatrix;

// The group's box in model space, then the tractor beams' anchor points of its model.
struct object_group_bounds {
    vec3d min{};
    vec3d max{};
    vec3d anchors[8]{};
};

struct object_group {
    int16_t reserved = 0;
    int16_t instance_count = 0;
    int16_t member_count = 0;
    object_group_bounds* bounds = nullptr;
    dynamic* instances = nullptr;
    object_group** members = nullptr;
    char* file_name = nullptr;
    vec3d offset{};
    float radius = 0.0f;
    int16_t flags = 0;
    object_group* older = nullptr;
    object_group* newer = nullptr;
    dvModel* model = nullptr;
    dvMatrix* to_local = nullptr;
    vec3d* face_normals = nullptr;
    // The instance objects were made for this group (not a region's scene of item objects) and
    // go with it.
    bool owns_instances = false;

    // Computes once and caches the box of the group and its members in the space the matrix
    // maps the model into; false when the group has none.
    bool compute_bounds(const dvMatrix& matrix);
};

// The box of the group's model as two corners in world axes, the converted model minimum first;
// false when the group has none.
bool group_world_box(object_group* group, vec3d& min, vec3d& max);

// object_group.flags
inline constexpr int16_t OBJECT_GROUP_CREATED = 1;
inline constexpr int16_t OBJECT_GROUP_LINKED = 4;
inline constexpr int16_t OBJECT_GROUP_KEEP = 8;
inline constexpr int16_t OBJECT_GROUP_BOUNDS_DONE = 0x10;
inline constexpr int16_t OBJECT_GROUP_HAS_BOUNDS = 0x20;
inline constexpr int16_t OBJECT_GROUP_ANCHORS_DONE = 0x40;
// The node's mesh index list was found to point past its vertices; the collision tests skip it.
inline constexpr int16_t OBJECT_GROUP_MESH_REFUSED = 0x80;

extern object_group* group_newest;
extern object_group* group_oldest;

// Makes the group the newest of the chain and marks it linked.
void group_link(object_group* group);

// The cached group of a model file name (a trailing upper-case "C" is dropped, the name is
// compared without regard to case), else the newly loaded one; null when it cannot be loaded.
object_group* find_group(const char* model_file);

// A new, unlinked group record for the file: flags 1, counts 0, radius 1073676288. An allocation
// failure is fatal (exit code 10).
object_group* group_create(const char* file_name);

// Frees the oldest group not flagged keep with what it owns; false when every group is kept.
bool flush_groups();

// Frees a member group and its own members, unless it is linked into the chain.
void group_free_member(object_group* member);

// The group of an instance file (the cached one when it exists); null without instances.
object_group* load_group(const char* file_name);
// The group made of the instances whose names are object types' model files; the others are
// skipped. Null for no instances.
object_group* group_from_instances(const char* file_name, std::span<const placed_instance> placed);

// A random object-type index among the fighter types (not the escape pod); 0 when there is none.
int random_fighter_model();
