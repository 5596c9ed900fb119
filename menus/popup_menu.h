// Popup command menus as the controls see them.
#pragma once

#include <cstdint>

// Item kinds of a popup menu.
enum MenuItemKind : int { menu_item_title = 0, menu_item_separator = 1, menu_item_text = 2 };

inline constexpr int menu_item_text_size = 136;
inline constexpr int menu_item_capacity = 16;
// The item colour a menu draws with unless an item names its own.
inline constexpr int menu_item_default_colour = -1;

struct MenuItem {
    int kind;
    int style;
    int colour;
    char text[menu_item_text_size];
};

struct Menu {
    bool takes_keyboard = false;  // the menu reads keys itself
    int type = 0;
    int item_count = 0;
    MenuItem items[menu_item_capacity] = {};
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The front of the open popup menu chain, null when none is open.
extern Menu* open_menus;

// A new, empty menu of the type; null when none can be had.
Menu* menu_create(int type);
// Appends an item (text copied, cut to fit); its index, or -1 when the menu is full.
int menu_add_item(Menu* menu, int kind, const char* text);
// Lays the items out in a column from (x, y) down to the row `bottom`.
void menu_layout_vertical(Menu* menu, int x, int y, int bottom);
// Centres the menu on the screen, keeping x or y when asked.
void menu_center(Menu* menu, bool keep_x, bool keep_y);
void menu_draw(Menu* menu);
// Destroys the whole open-menu chain.
void menu_close_all();
// Keyboard handling of the front menu when it takes keyboard input; true when it took the code.
bool menu_key(Menu* menu, int code);
