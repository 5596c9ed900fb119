/*
 * Loads and frees the two sets of category pictures and runs a drop-down menu built from such
 * pairs. The menu copies the separate pictures into one tall normal and one tall lit bitmap, hands
 * both to the drop-down and frees them once a row is chosen. The pictures must be loaded before a
 * menu is opened.
 */
#include "computers/tactical_menus.h"

#include <algorithm>
#include <cstdio>

#include "frontend/ui_dropdown.h"

ui_bitmap roster_category_bitmaps[roster_category_pictures][2] = {};
ui_bitmap item_category_bitmaps[item_category_pictures][2] = {};

namespace {

// The live area reaches this far around the menu.
constexpr int picture_menu_margin = 5;

// The pattern takes two integers, the picture's number and 0 or 1 for lit. Item categories count
// from 1, so category 0 loads lxbut10.bmp and lxbut11.bmp.
void load_pairs(const char* pattern, int first_number, ui_bitmap (*pairs)[2], int count)
{
    char name[24];
    for (int i = 0; i < count; ++i) {
        for (int lit = 0; lit < 2; ++lit) {
            std::snprintf(name, sizeof name, pattern, first_number + i, lit);
            ui_bitmap_load(name, &pairs[i][lit]);
        }
    }
}

void free_pairs(ui_bitmap (*pairs)[2], int count)
{
    for (int i = 0; i < count; ++i) {
        ui_bitmap_free(&pairs[i][0]);
        ui_bitmap_free(&pairs[i][1]);
    }
}

}  // namespace

void load_category_pictures()
{
    load_pairs("ros%d%d.bmp", 0, roster_category_bitmaps, roster_category_pictures);
    load_pairs("lxbut%d%d.bmp", 1, item_category_bitmaps, item_category_pictures);
}

void free_category_pictures()
{
    free_pairs(roster_category_bitmaps, roster_category_pictures);
    free_pairs(item_category_bitmaps, item_category_pictures);
}

int tactical_picture_menu(const ui_bitmap (*pictures)[2], int count, int gap, int y, int x)
{
    int height = 0;
    int width = 0;
    for (int i = 0; i < count; ++i) {
        // Only the lit pictures are measured, and their largest size sets every row.
        height = std::max(height, pictures[i][1].height);
        width = std::max(width, pictures[i][1].width);
    }
    const int row_height = height + gap;
    // Pictures without a size would give an empty menu, so nothing is created and no choice is
    // reported.
    if (count <= 0 || row_height <= 0 || width <= 0)
        return -1;
    ui_bitmap stacked[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};
    for (int lit = 0; lit < 2; ++lit) {
        ui_subscreen_create(&stacked[lit], nullptr, row_height * count, width);
        // Row i starts at i * row_height: with pictures 30 high and a gap of 4, the third lies at
        // 68.
        for (int i = 0; i < count; ++i)
            ui_blit_into(&stacked[lit], pictures[i][lit], 0, 0, pictures[i][lit].height, pictures[i][lit].width,
                i * row_height, 0, 0);
    }
    const int chosen = ui_dropdown(stacked, y, x, count, 0, row_height, y - picture_menu_margin, x - picture_menu_margin,
        y + row_height * count + 2 * picture_menu_margin, x + width + 2 * picture_menu_margin);
    ui_bitmap_free(&stacked[0]);
    ui_bitmap_free(&stacked[1]);
    return chosen;
}
