// The carrier's fighters: one fighter's menu, the orders of one fighter or a wing, and the
// mission the fighters are launched with.
#pragma once

struct Menu;

// The menu of fighter menu_craft_index: launch, orders, target, gag.
Menu* menu_fighter(Menu* menu, int choice);
// The orders of order_objects, as one fighter or as a wing.
Menu* menu_fighter_orders(Menu* menu, int choice);
// The ten missions; launches every order object that is not out yet with the chosen one.
Menu* menu_fighter_launch(Menu* menu, int choice);
