// Object groups: the composite models that objects are drawn and collide with, loaded once and
// cached in a chain from the newest to the oldest.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct object_group_bounds;
class dvModel;
class dvMatrix;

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
};

// object_group.flags
inline constexpr int16_t OBJECT_GROUP_LINKED = 4;

extern object_group* group_newest;
extern object_group* group_oldest;

// Makes the group the newest of the chain and marks it linked.
void group_link(object_group* group);

// The cached group of a model file name (a trailing upper-case "C" is dropped, the name is
// compared without regard to case); null when it is not cached and cannot be loaded.
object_group* find_group(const char* model_file);
