/*
 * Zeroes the offset alone; link and object keep their values.
 */
#include "world/attachments.h"

void attach_node_init(attach_node& node)
{
    vec3d_clear(node.offset);
}
