// Per-object relation lists: which objects an object has met and whether it treats them as
// hostile.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// A node of `dynamic.relations`.
struct relation_node {
    relation_node* next = nullptr;
    dynamic* other = nullptr;
    uint8_t hostile = 0;
    int32_t tally = 0;      // damage paid into the relation
    int32_t word_b = 0;
};

// Records a meeting of a and b in both relation lists; with hostile set, a treats b as hostile
// from then on (an existing node of a about b never turns back to friendly). Nothing unless b is
// a live object. Returns a's node about b, or null.
relation_node* alliance_link(dynamic* a, dynamic* b, bool hostile);

// The race an object placed in the region without a parent gets.
int8_t region_default_race(const region* where);
