#include "world/event_queue.h"

event* minute_events = nullptr;
event* ms_events = nullptr;

// TODO(stand-in): no event records exist yet, so nothing is ever queued or fired.
void events_fire_due(event** head, int32_t now)
{
    (void)head;
    (void)now;
}
