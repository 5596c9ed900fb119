// Storage of world objects. Every world object, light (rounds, debris, asteroid cells) or live,
// is one whole dynamic record from dynamic_allocate, set up by dynamic::place or dynamic::init,
// and given back with dynamic_release after dynamic::free_parts. Craft slots are never allocated.
//
// What an object owns is allocated with new[] (arrays and texts) or new (list nodes, the
// equipment manager, the model instance); free_parts releases it that way.
#pragma once

#include <cstdint>

struct dynamic;

// A record at its start values, belonging to no craft slot and no crew member; an allocation
// failure is fatal. Records share blocks of large pages (record_pool.h), except in the sanitized
// build, where each is a heap block of its own.
dynamic* dynamic_allocate();

// Frees the record itself; what it owns must have been released with free_parts.
void dynamic_release(dynamic* object);
// Records given back so far: a walk over saved pointers sees from it whether any may be gone.
extern uint32_t dynamic_release_count;

// Frees the objects that region items own and clears the items' object references; runs before
// the region table itself is freed.
void region_items_free_objects();
