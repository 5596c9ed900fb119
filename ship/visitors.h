// Visitors: guests, prisoners and intruders brought aboard by scripts and transitions, each
// remembered under the caller's key so that he can be removed by it. The lists are saved with
// the running world.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct table_cursor;

inline constexpr int visitor_guests = 0;
inline constexpr int visitor_prisoners = 1;
inline constexpr int visitor_intruders = 2;
inline constexpr int visitor_type_count = 3;

struct visitor_node {
    std::unique_ptr<visitor_node> next;
    int16_t key = 0;
    uint16_t slot = 0;  // crew slot id of the place he occupies
};

// Per type, newest first.
extern std::unique_ptr<visitor_node> visitor_lists[visitor_type_count];

// Takes a crew place (place: a room id below 1001, or a navdata key off the ship) for a visitor
// of the key, replacing one of the same key; 1 when added, 0 for an unknown type, a guest name
// already aboard or no free place.
int visitor_add(int type, int key, int place, const char* name);
// Frees the place of the first visitor of the type with the key or the slot id (callers removing
// by key pass -1); 1 when one was removed.
int visitor_remove(int type, int key, int slot);
// A new node; an allocation failure ends the program.
std::unique_ptr<visitor_node> visitor_make_node(int16_t key, uint16_t slot);
// Frees the nodes of one list, one by one so that a long list does not recurse.
void visitor_list_clear(std::unique_ptr<visitor_node>& list);
// Forgets every visitor; their crew places are left as they are.
void visitor_free_all();
void visitor_lists_free();

// The lists in the order guests, prisoners, intruders: each an int16 count and that many pairs
// of int16 key and int16 slot id, little-endian.
void visitor_save(std::vector<uint8_t>& out);
// A count of 0 keeps the list as it is. False, with every list unchanged, when the section is
// cut short or holds a count above a group's 40 places or a slot id outside the type's group.
bool visitor_load(table_cursor& in);
