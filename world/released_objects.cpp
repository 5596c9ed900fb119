/*
 * Unlinks and releases the pending minute events that point at a departing object, testing the
 * kind first because only two kinds are read as carrying one.
 */
#include "world/released_objects.h"

#include "world/event_queue.h"

void events_remove_object(const dynamic* object)
{
    event** link = &minute_events;
    while (*link != nullptr) {
        event* const node = *link;
        const bool carries_object = node->kind == EVENT_RESUPPLY || node->kind == EVENT_RST_DETECT;
        if (!carries_object || node->payload.object != object) {
            link = &node->next;
            continue;
        }
        *link = node->next;
        event_release(node);
    }
}
