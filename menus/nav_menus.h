// The menus of the second display's navigation pages: the navigation map's target and zoom, and
// the route.
#pragma once

struct Menu;

Menu* menu_nav_map(Menu* menu, int choice);
Menu* menu_nav_route(Menu* menu, int choice);
