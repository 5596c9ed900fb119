// The menus that edit and use the priority-target list: the priority menu of the hot-button bar,
// the list menu in its four modes, the bulk add and remove menus, and the entry every object menu
// offers to put its object on the list or take it off.
#pragma once

#include <cstdint>
#include <string>

struct Menu;
struct dynamic;

// priority_menu_mode values.
enum : int32_t {
    priority_mode_remove = 1,
    priority_mode_replace = 2,
    priority_mode_view = 3,
    priority_mode_pick = 4,
};

// priority_bulk_mode values; 0 outside the bulk menus.
enum : int32_t { priority_bulk_add = 1, priority_bulk_remove = 2 };

inline constexpr int priority_menu_entry_count = 20;

extern int32_t priority_bulk_mode;
// The list index of the priority target shown as entry k is priority_menu_entries[k - 1].
extern int32_t priority_menu_entries[priority_menu_entry_count];

// Each handler builds its menu at the anchor when called with a null menu.
Menu* menu_priority(Menu* menu, int choice);
// The list menu; the caller sets priority_menu_mode first.
Menu* menu_priority_list(Menu* menu, int choice);
Menu* menu_priority_bulk(Menu* menu, int choice);
Menu* menu_priority_bulk_race(Menu* menu, int choice);
Menu* menu_priority_bulk_caste(Menu* menu, int choice);
Menu* menu_priority_bulk_type(Menu* menu, int choice);

// Appends the object's priority entry (remove when listed, else add while there is room, else
// replace) to a menu text; with a cursor the action code goes to its cell and the cursor advances.
void menu_priority_entry(std::string& text, int32_t** action_cursor, int32_t action, const dynamic* object);
// Takes a listed object off the list or adds an unlisted one; with the list full the replace list
// opens and is returned (null otherwise).
Menu* menu_priority_toggle(dynamic* object);
