// The two event queues of the world: one keyed by game minutes, one by game milliseconds.
#pragma once

#include <cstdint>

struct event;

// List heads sorted by due time; null when empty.
extern event* minute_events;
extern event* ms_events;

// Pops, fires and frees every event of the queue whose due time is not after now.
void events_fire_due(event** head, int32_t now);
