// The picture menus of the TACTICAL pages: pictures stacked into a drop-down, and the crew
// category and item category pictures they are made of.
#pragma once

#include "frontend/ui_toolkit.h"

inline constexpr int roster_category_pictures = 9;
inline constexpr int item_category_pictures = 7;
// "ros%d%d.bmp", [page 0..8][0 normal, 1 lit]: page c is crew category c (1 officers .. 8 prisoners).
extern ui_bitmap roster_category_bitmaps[roster_category_pictures][2];
// "lxbut%d%d.bmp", [category 0..6][0 normal, 1 lit].
extern ui_bitmap item_category_bitmaps[item_category_pictures][2];

void load_category_pictures();
void free_category_pictures();

// The pictures stacked one above the other, each row as high as the tallest plus the gap and as
// wide as the widest, dropped down at (y, x); the row chosen, or -1.
int tactical_picture_menu(const ui_bitmap (*pictures)[2], int count, int gap, int y, int x);
