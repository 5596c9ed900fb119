// The command menus' recent-object lists, newest first with null entries free: 0 the objects
// observed last, 1 those ordered last, 2 the priority targets. They are saved with the game.
#pragma once

struct dynamic;

inline constexpr int recent_objects_lists = 3;

// Moves the object to the front of list 0-2; a new one goes in front after the list's holes are
// closed, and the last entry drops out.
void recent_objects_add(int list, dynamic* object);
bool recent_objects_contains(int list, const dynamic* object);
// Clears the object's entries in every list.
void recent_objects_forget(const dynamic* object);

bool priority_targets_has(const dynamic* object);
bool priority_targets_has_room();
// Clears every entry that holds the object.
void priority_targets_remove(const dynamic* object);
