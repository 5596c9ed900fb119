// Where the members of object groups stand.
#pragma once

#include "core/vec3d.h"

struct object_group_member;

// The member's position in its region.
vec3d group_member_position(const object_group_member& member);
