// The member records of object groups (asteroid fields, placed scenery) that objects stand for.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;

// object_group_member.flags
inline constexpr uint32_t GROUP_MEMBER_GONE = 0x01;   // gone for good: never comes back
inline constexpr uint32_t GROUP_MEMBER_HELD = 0x80;

// The record of one part of a composite scene that an object stands for.
struct object_group_member {
    uint32_t flags = 0;
    // The object's update counts this down; the group may drop a member that reaches 0.
    int32_t keepalive_ms = 0;
    // Ground height of the member's place, where a rebuilt wreck rises back to.
    float ground_height = 0.0f;
    // Where the member stands in its region, set when its object is placed.
    vec3d position{};
};

// Whether the object stands for a member that must not come back.
bool group_member_stays_gone(const dynamic& object);

// The member's position in its region.
vec3d group_member_position(const object_group_member& member);
