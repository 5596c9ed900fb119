#include "world/group_members.h"

// TODO(stand-in): group members (the parts of a composite scene) are not built yet; nothing
// makes one, so no position is ever asked of one.
vec3d group_member_position(const object_group_member& member)
{
    (void)member;
    return {};
}
