// The order menus that the order executor opens next.
#pragma once

struct Menu;
struct dynamic;

// The orders menu of one object (its group's orders when it leads one).
Menu* menu_orders_for(dynamic* object);
