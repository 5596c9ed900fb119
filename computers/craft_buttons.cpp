/*
 * Fills and frees the shared table of craft button pictures, a normal and a lit one for each
 * button.
 */
#include "computers/craft_buttons.h"

#include <cstdio>

ui_bitmap craft_button_bitmaps[craft_button_count][2] = {};

void load_craft_buttons()
{
    char name[32];
    for (int craft = 0; craft < craft_button_count; ++craft) {
        for (int lit = 0; lit < 2; ++lit) {
            // File numbers start at 01, so craft 0 lit is "crabut011.bmp".
            std::snprintf(name, sizeof name, "crabut%02d%d.bmp", craft + 1, lit);
            ui_bitmap_load(name, &craft_button_bitmaps[craft][lit]);
        }
    }
}

void free_craft_buttons()
{
    for (auto& pair : craft_button_bitmaps) {
        for (ui_bitmap& bitmap : pair)
            ui_bitmap_free(&bitmap);
    }
}
