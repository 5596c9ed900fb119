// Sizes of the popup menus on the current screen, scaled from a 640 x 480 layout, and the
// measures the drawing and the press handling share.
#pragma once

#include <cstdint>

struct Menu;
struct MenuItem;

int menu_row_height(const Menu& menu, const MenuItem& item);
// The plain row height of the screen.
int menu_base_row_height();
// The scroll bar's width while the menu scrolls, else 0.
int menu_scrollbar_width(const Menu& menu);
// Room left of the texts: the sub-menu arrows sit on the side the chain cascades to.
int menu_text_inset();
int menu_marker_size();
int menu_top_margin();
int menu_item_text_width(const MenuItem& item);

// Splits the rows into the fixed header and the scrolled rest, and places the scroll bar's
// boxes and thumb for the present scroll offset.
void menu_measure_scroll(Menu& menu);
// The y below which the scrolled rows show.
int menu_scroll_area_top(const Menu& menu);
// Moves the scrolled rows by whole rows (negative: towards the top), within the list's ends.
void menu_scroll_by_rows(Menu& menu, int rows);
// The first scrolled row shown.
int menu_first_shown_row(const Menu& menu);
