// The ground drones of the player's shuttle (DRN-1 to DRN-16): setting the carried drone down,
// taking one back aboard, making one the target, showing a drone's cargo and unloading it.
#pragma once

#include <cstdint>

struct Menu;

// The drone whose cargo the drone cargo list shows.
extern int32_t menu_drone;

// The drone menu of shuttle menu_craft_index.
Menu* menu_drone_options(Menu* menu, int choice);
// The drones in the player's region: one becomes the target, or goes back aboard.
Menu* menu_drone_target(Menu* menu, int choice);
Menu* menu_drone_extract(Menu* menu, int choice);
// The drones whose cargo can be shown, and the cargo of menu_drone.
Menu* menu_drone_cargo_list(Menu* menu, int choice);
Menu* menu_drone_cargo(Menu* menu, int choice);
