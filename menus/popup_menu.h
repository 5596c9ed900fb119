// The popup command menus: a chain of vertical lists drawn over the flight view, built from one
// menu text, chosen from with the mouse, and holding the game paused while any is open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Menu;

// Called with a null menu it builds its menu; called with its menu and a choice it acts and
// returns the menu that stays open (its own, a new sub-menu) or null after closing the chain.
using MenuHandler = Menu* (*)(Menu* menu, int choice);

// Item kinds; only entries are selectable.
enum MenuItemKind : int32_t { menu_item_free = 0, menu_item_title = 1, menu_item_text = 2, menu_item_separator = 3 };

inline constexpr int32_t menu_item_default_colour = 90;
inline constexpr int32_t menu_item_default_font = 2;
// Style bit: the texts keep their case (else they are shown upper-cased).
inline constexpr uint32_t menu_style_keeps_case = 2;
inline constexpr uint32_t menu_style_standard = 1;
inline constexpr int32_t menu_default_max_rows = 99;

// Scroll-bar parts under a held button.
enum MenuScrollPart : int32_t {
    menu_scroll_none = 0,
    menu_scroll_up = 1,
    menu_scroll_page_up = 2,
    menu_scroll_thumb = 3,
    menu_scroll_page_down = 4,
    menu_scroll_down = 5,
};

struct MenuItem {
    uint32_t style = 0;
    int32_t font = menu_item_default_font;
    std::string text;                  // empty for separators
    std::vector<std::string> columns;  // the text split at its tabs; empty without tabs
    int32_t number = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    uint8_t submenu = 0;   // "@"
    uint8_t checked = 0;   // "*"
    uint8_t checkbox = 0;  // "~"
    int32_t colour = menu_item_default_colour;
    Menu* owner = nullptr;
    int32_t kind = menu_item_free;

    int32_t column_count() const { return static_cast<int32_t>(columns.size()); }
    bool selectable() const { return kind == menu_item_text; }
    bool has_check() const { return checkbox != 0 || checked != 0; }
    // Given a colour of its own (an ESC "c" prefix or its caller), as a target list's rows are.
    bool own_colour() const { return colour != menu_item_default_colour; }
};

struct Menu {
    // Menus are mouse-only; the key handlers ask before passing a key on.
    bool takes_keyboard = false;
    uint32_t style = 0;
    uint8_t sorted = 0;
    uint8_t collapsed = 0;
    uint8_t side_marker = 1;
    int32_t count = 0;  // slots in use; items.size() is the capacity
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    int32_t cx1 = 0;
    int32_t cy1 = 0;
    int32_t cx2 = 0;
    int32_t cy2 = 0;
    int32_t pending_value = 0;
    int32_t* selection_memory = nullptr;
    std::vector<int32_t> column_offsets;
    int32_t column_count = 0;
    int32_t repeat_timer = 0;
    int32_t max_rows = menu_default_max_rows;
    Menu* child = nullptr;
    Menu* parent = nullptr;
    std::vector<MenuItem> items;
    int32_t current = -1;  // index of the current item, -1 for none
    int32_t scroll_offset = 0;
    int32_t scrolling = 0;
    int32_t header_rows = 0;
    int32_t scroll_rows = 0;
    int32_t visible_rows = 0;
    int32_t scroll_part = menu_scroll_none;
    int32_t drag_y = 0;
    int32_t bar_x1 = 0;
    int32_t bar_x2 = 0;
    int32_t up_y1 = 0;
    int32_t up_y2 = 0;
    int32_t thumb_y1 = 0;
    int32_t thumb_y2 = 0;
    int32_t down_y1 = 0;
    int32_t down_y2 = 0;
    MenuHandler handler = nullptr;
};

// The root of the open chain, null when none is open.
extern Menu* open_menus;
// The menu that receives choices.
extern Menu* front_menu;
// Set by the root's layout: sub-menus open to the right.
extern uint8_t menu_cascade_right;
// The left button has been seen up since the last menu was created or the last choice.
extern uint8_t menu_armed;
// Where the next menu opens.
extern int32_t menu_anchor_x;
extern int32_t menu_anchor_y;
// An information panel drawn once by the frame driver and then destroyed.
extern Menu* one_frame_menu;

// A new menu of the style, appended below the deepest open menu (the first one pauses the game)
// and made the front menu.
Menu* menu_create(uint32_t style);
// Destroys the menu's sub-menus (deleting them) and unlinks it from the chain; the root's end
// lifts its pause. The caller deletes the menu itself.
void menu_destroy(Menu* menu);
// Destroys and deletes the whole chain.
void menu_close_all();

// Appends an item; raw takes the text literally (no marks). The pointer lives until the next add.
MenuItem* menu_add_item(Menu* menu, int32_t kind, const char* text, int32_t number = 0, bool raw = false);
// Fills the menu from a menu text ("title|entry|-|entry @") and lays it out at (x, y).
Menu* menu_build_from_text(int32_t* selection_memory, Menu* menu, const char* text, int x, int y, bool sort);
void menu_sort_items(Menu* menu);
// The 1-based ordinal among the selectable items of the first entry with the number, made
// current; -1 for none.
int menu_find_number(Menu* menu, int32_t number);

void menu_layout_vertical(Menu* menu, int x, int y, int max_height);
// Centres the menu on each axis whose keep flag is false.
void menu_center(Menu* menu, bool keep_x, bool keep_y);
void menu_move(Menu* menu, int dx, int dy);

// Draws the menu and its sub-menus.
void menu_draw(Menu* menu);
// The chain's press handling from the root; false when a fresh press landed outside every menu.
bool menu_press(Menu* menu, int x, int y, int buttons, int previous_buttons);
// The front menu's choice handling.
void menu_mouse(Menu* menu, int buttons);

// Appends a name (of a player, asset, crew member, object, region or item) to a menu text with
// the menu syntax characters blanked, so that it stays one field of one entry and sets no mark.
void menu_append_name(std::string& text, const char* name);

// Menus take no keys: every key is declined.
bool menu_key(Menu* menu, int code);
