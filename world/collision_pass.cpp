#include "world/collision_pass.h"

#include "objects/dynamic.h"

// TODO(stand-in): the region's collision pass is not built yet; objects pass through each other.
void collide_region(region* where)
{
    (void)where;
}

// TODO(stand-in): collision avoidance is not built yet; the object steers as it would anyway.
void dynamic::avoidance_step()
{
}

// TODO(stand-in): the keep-alive countdowns of object groups are not renewed yet.
void dynamic::renew_group_keepalive()
{
}
