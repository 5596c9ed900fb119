// "TRADCOM": the trade computer's screen, its trade page with the item list, details and storage
// panel, and its planet information page.
#pragma once

#include "frontend/ui_toolkit.h"

struct ui_hotspot;

// The pictures and fonts the pages draw with while the screen is open.
struct TradcomArt {
    ui_bitmap slider_frame = {0, 0, -1, 0};
    ui_bitmap slider_fill = {0, 0, -1, 0};
    ui_bitmap personnel[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};
    ui_bitmap categories[7][2] = {};
    // [0 buy, 1 sell, 2 hire][0 dim, 1 lit]
    ui_bitmap row_buttons[3][2] = {};
    int planet_font = -1;
    int trade_font = -1;
};
extern TradcomArt tradcom_art;

void tradcom_load_art();
void tradcom_free_art();

void tradcom_show_trade_page(int redraw_background);
void tradcom_show_info_page();
void tradcom_show_category(int category, int full);
void tradcom_draw_row(int row, int refresh);
void tradcom_draw_item_details(int item);
void tradcom_draw_bay_panel();
void tradcom_draw_bay_labels();
void tradcom_draw_bay_bars();
void tradcom_draw_planet_info();
// The text at y 660, centred on x 275, as a tooltip.
void tradcom_message(const char* text);
// Searches the ship for contraband on entry; with findings a violation, a log entry and a box
// that waits for its button.
void tradcom_contraband_search();

int tradcom_tab_clicked(const ui_hotspot* spot);
int tradcom_category_menu(const ui_hotspot* spot);
int tradcom_scroll(const ui_hotspot* spot);
int tradcom_row_hover(const ui_hotspot* spot);
int tradcom_buy(const ui_hotspot* spot);
int tradcom_sell(const ui_hotspot* spot);
