// The drop-down menu and the screen menu it serves: a strip at the top right of a page that drops
// down the screens the player may switch to.
#pragma once

#include <cstdint>

#include "frontend/ui_toolkit.h"

inline constexpr int screen_menu_rows = 6;
inline constexpr int screen_menu_width = 11;
// Per row the screen codes offered, in order, ended by -1.
extern const int SCREEN_MENUS[screen_menu_rows][screen_menu_width + 1];

// Per row the drop-down image, normal and highlighted.
extern ui_bitmap screen_menu_bitmaps[screen_menu_rows][2];

// Non-zero: the screen menu and its strip do nothing.
extern uint8_t ui_screen_menu_locked;
// Stores the lock, returns the one it replaces.
uint8_t ui_lock_screen_menu(uint8_t value);

// What the row choice reads of the player's situation.
struct ScreenMenuSituation {
    bool instant_action;
    int craft;  // craft_class: 0 capital ship .. 4 none
    bool docked;
    bool asset_none;  // the asset class is "None"
};
ScreenMenuSituation current_screen_menu_situation();
// The row of SCREEN_MENUS for the drop-down, or for the screen hot keys (hot_keys set).
int screen_menu_row(const ScreenMenuSituation& situation, bool hot_keys);
// Whether the row offers the screen.
bool screen_menu_offers(int row, int screen);

// The drop-down of the current row; the chosen screen code, or -1 (cancelled or locked).
int ui_screen_menu();

// Unrolls images[0] at (y, x), then highlights the row under the cursor from images[1]; the row
// chosen by a click, or -1 when the cursor leaves the live area. Returns once the buttons are up.
int ui_dropdown(const ui_bitmap* images, int y, int x, int count, int first_row_offset, int row_height,
    int area_top, int area_left, int area_bottom, int area_right);
