// "LOGISTIX": the logistics computer's screen, its menu of pages and what the pages share.
#pragma once

#include <cstdint>

#include "frontend/ui_toolkit.h"

// Set on entry when the ship is docked at a base of the chart: materials then come from the
// base's market instead of the cargo.
extern uint8_t logistix_at_base;

// The page commands of the menu, and the loadout page's.
inline constexpr int logistix_craft_command = 1;
inline constexpr int logistix_cargo_command = 2;
inline constexpr int logistix_power_command = 3;
inline constexpr int logistix_loadout_command = 99;

// Registers the menu's hot spots on layer 1 for the player's craft, with the loadout button when
// the craft has weapon mounts to fill.
void logistix_menu_buttons();
// Covers the buttons the craft does not allow and draws the loadout button when allowed.
void logistix_blank_menu_buttons();

// Good, warning or bad colour by value / maximum (0.9 and 0.5 the bounds); a maximum of 0 is
// good for a positive value and bad otherwise.
uint32_t logistix_level_colour(int value, int maximum);
// The frame keyed over the page put back, and the fill's left part by percent inside it.
void logistix_draw_bar(const ui_bitmap& frame, const ui_bitmap& fill, int top, int left, int percent);
// The width of the fill drawn for a percentage.
int logistix_bar_fill_width(const ui_bitmap& fill, int percent);

// The share of its maximum a power consumer's bar shows filled, in percent.
int logistix_power_fill(int consumer);

// One unit more or less for a power consumer; false when the click is ignored: no consumer (19),
// at the maximum or off, or too little spare power (a consumer below its minimum needs the
// minimum spare).
bool logistix_raise_power(int consumer);
bool logistix_lower_power(int consumer);

// The pages; each returns the command that ends it (a page command, 0, or a screen code).
int logistix_power_page();
int logistix_craft_page();
int logistix_cargo_page(int flag);
int logistix_loadout_page();
