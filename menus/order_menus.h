// The order menus that the order executor opens next.
#pragma once

struct Menu;
struct dynamic;

// The orders menu of one object (its group's orders when it leads one): built for the object.
Menu* menu_orders_for(dynamic* object);
// The same menu as a handler: the orders of order_group_leader.
Menu* menu_orders_for(Menu* menu, int choice);
