#include "shell/world_restart.h"

#include "world/event_queue.h"
#include "world/object_groups.h"
#include "world/region_load.h"

// TODO(stand-in): no world is built yet; player_craft stays as it is.
void restart()
{
}

// TODO(stand-in): the rest of the world (player record, missions, saved state) is not freed here
// yet; the regions with their objects go, then every cached group not kept.
void free_world()
{
    events_free(&minute_events);
    events_free(&ms_events);
    free_regions();
    // One group per call, the oldest first, until only kept ones are left.
    while (flush_groups()) {
    }
}
