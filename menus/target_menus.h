// The target menus that finish an order: the region's targets by category, the objects of one
// class, the recently observed objects, and the tactical and navigation target menus; the fleet
// orders menu with the recently ordered objects.
#pragma once

#include <cstdint>
#include <span>

struct Menu;
struct contact_record;

inline constexpr int region_target_action_capacity = 18;
inline constexpr int recent_menu_capacity = 10;

// recent_filter values: which recently observed objects the list shows.
enum : int32_t { recent_all = 0, recent_not_live = 1, recent_live = 2 };

extern int32_t recent_filter;
extern int32_t recent_menu_entries[recent_menu_capacity];
extern int32_t ordered_menu_entries[recent_menu_capacity];
extern int32_t region_target_actions[region_target_action_capacity];

// Each builds its menu at the anchor when called with a null menu; with a preset target the
// region, class, tactical and navigation menus give the order at once instead.
Menu* menu_region_targets(Menu* menu, int choice);
Menu* menu_target_class(Menu* menu, int choice);
Menu* menu_recently_observed(Menu* menu, int choice);
Menu* menu_tac_targets(Menu* menu, int choice);
Menu* menu_nav_targets(Menu* menu, int choice);
Menu* menu_fleet_orders(Menu* menu, int choice);
Menu* menu_recently_ordered(Menu* menu, int choice);

// The target-class menu of the contacts that the class filter takes, without a preset target.
Menu* target_class_menu(std::span<const contact_record> contacts);

// Whether any recently ordered entry is set.
bool recently_ordered_any();
