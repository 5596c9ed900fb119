// Who is hostile or friendly to whom: the per-object relation lists of meetings, read before the
// race and caste tables (world/alliance.h).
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
// from then on (an existing node of a about b never turns back to friendly, and an existing node
// of b about a is left as it is). Nothing unless b is a live object. Returns a's node about b, or
// null.
relation_node* alliance_link(dynamic* a, dynamic* b, bool hostile);

// Object b is hostile to object a. A dormant a sees no one; a node marking b hostile decides
// before anything else of a; a live b that is hidden, towed, dormant or (unless include_derelict)
// derelict is not hostile; otherwise the tables decide.
bool is_hostile(const dynamic* a, const dynamic* b, bool include_derelict);

// Object b is friendly to object a: as is_hostile, a derelict b never is, and a node marking b
// hostile rules it out.
bool is_friendly(const dynamic* a, const dynamic* b);

// Caste a regards caste b as hostile, by the one direction of the caste table (kill scoring).
bool codes_hostile(int race_a, int caste_a, int race_b, int caste_b);

// Unlinks and frees every node of the holder's relations about the object.
void forget_in_relations(dynamic& holder, const dynamic* object);

// The race an object placed in the region without a parent gets.
int8_t region_default_race(const region* where);
