// What each kind of event does when it fires, and its name in the debug log.
#pragma once

#include <cstdint>

struct event;

// The debug name of an event kind; "Unknown" for a code without one.
const char* event_kind_name(int32_t kind);

// Performs one event that has been unlinked from its queue; repeating kinds queue their next
// event, always at least one unit of their queue later.
void event_fire(event* node);
