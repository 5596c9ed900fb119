// Orders for one object of the world rather than one of the player's vehicles: an object picked
// on the tactical map, a member of the fleet, a friendly carrier with the craft in its bays and its
// missiles, and the player's own person or a group of persons.
#pragma once

#include <cstdint>

struct Menu;

// The object type code whose bay craft the bay menus list and order: 24 carriers, 23 cruisers,
// 22 fighters, 21 transports, 20 shuttles, 7 marines.
extern int32_t menu_craft_type;
// What the object menu offered: 0 cargo to collect, 1 a player fighter to collect, 2 a planet to
// observe, 3 a gate, 4 another object.
extern int32_t object_menu_kind;
// The shuttle index behind each shuttle entry of the object menu: every shuttle and the two
// entries the map's numbering puts before them.
inline constexpr int shuttle_entry_capacity = 16 + 2;
extern int32_t shuttle_entry_slots[shuttle_entry_capacity];

// The menu of selected_object.
Menu* menu_object_orders(Menu* menu, int choice);
// "System Controls" of order_objects[0]: weapons, launches, cloak and halt switches.
Menu* menu_system_controls(Menu* menu, int choice);
// The kinds of craft of menu_craft_type in the bays of order_objects[0], and the order one craft
// of the chosen kind is launched with.
Menu* menu_select_bay_craft(Menu* menu, int choice);
Menu* menu_launch_orders(Menu* menu, int choice);
// The missile kinds of selected_object.
Menu* menu_select_missile(Menu* menu, int choice);
// The player's own person or a group of persons: evacuation.
Menu* menu_player_orders(Menu* menu, int choice);
// From the tactical map: the object menu of selected_object as the root of the chain.
void open_object_orders_menu();
