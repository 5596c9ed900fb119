/*
 * Reads an object's group record: whether it stays gone, and where it stands.
 */
#include "world/group_members.h"

#include "objects/dynamic.h"

bool group_member_stays_gone(const dynamic& object)
{
    // Either flag alone is enough.
    return object.group_member != nullptr && (object.group_member->flags & (GROUP_MEMBER_GONE | GROUP_MEMBER_HELD)) != 0;
}

vec3d group_member_position(const object_group_member& member)
{
    return member.position;
}
