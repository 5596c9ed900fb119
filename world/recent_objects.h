// The command menus' recent-objects lists: the objects the player dealt with last, newest first.
#pragma once

struct dynamic;

inline constexpr int recent_objects_lists = 3;
inline constexpr int recent_objects_length = 20;

// Moves the object to the front of list 0-2 (the last entry drops out when it is new).
void recent_objects_add(int list, dynamic* object);
bool recent_objects_contains(int list, const dynamic* object);
// Clears the object's entries in every list.
void recent_objects_forget(const dynamic* object);
