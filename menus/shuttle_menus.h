// The carrier's shuttles and ground vehicles (ATVs): each one's menu and its orders; the shuttle
// orders also serve a wing of shuttles.
#pragma once

struct Menu;

// The menu of shuttle menu_craft_index: launch, orders, target, crew.
Menu* menu_shuttle(Menu* menu, int choice);
// The orders of order_objects, as one shuttle or as a wing.
Menu* menu_shuttle_orders(Menu* menu, int choice);
// The menu of ATV menu_craft_index: orders, target, crew.
Menu* menu_atv(Menu* menu, int choice);
// The orders of ATV menu_craft_index, given to it directly.
Menu* menu_atv_orders(Menu* menu, int choice);
