// The hyperspace destination menus: a quadrant, then a star system of it, then a locale (a space
// region) of that system; the locale runs the pending order with it as the destination.
#pragma once

#include <cstdint>

struct Menu;

inline constexpr int hsd_quadrant_capacity = 8;
inline constexpr int hsd_system_capacity = 20;
inline constexpr int hsd_locale_capacity = 24;

// The names behind each menu's entries, in entry order; valid while the menu is open.
extern const char* hsd_quadrants[hsd_quadrant_capacity];
extern const char* hsd_systems[hsd_system_capacity];
extern const char* hsd_locales[hsd_locale_capacity];
// The last quadrant and system chosen.
extern const char* hsd_quadrant;
extern const char* hsd_system;

// Each builds its menu at the anchor when called with a null menu.
Menu* menu_hsd_quadrant(Menu* menu, int choice);
Menu* menu_hsd_system(Menu* menu, int choice);
Menu* menu_hsd_locale(Menu* menu, int choice);
