// The EVENTS section of the save file: each queue as an int32 count and its events, little-endian.
#pragma once

#include <cstdint>
#include <vector>

struct event;
struct table_cursor;

// Appends the queue's events in queue order. The millisecond queue's due times are written as the
// milliseconds left (0 for an overdue event). Resupply and RST detect events without an object,
// and stopped sounds, are left out: they would never act again.
void events_save(std::vector<uint8_t>& out, event* const* queue);

// Replaces the queue with the events read, in file order. A loaded Set Sound event has no key
// (updates by key do not find it) and repeats without end. A section that is cut short or
// inconsistent, or an AG event naming a region or generator that does not exist, is fatal
// (exit code 1).
void events_load(table_cursor& in, event** queue);
// As events_load, but a section that is cut short or inconsistent gives false (the queue holds the
// events read so far) instead of ending the program.
bool events_read(table_cursor& in, event** queue);
