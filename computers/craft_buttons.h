// The sixteen craft buttons the LOGISTIX and TACTICAL pages show, normal and lit.
#pragma once

#include "frontend/ui_toolkit.h"

inline constexpr int craft_button_count = 16;
// [craft n - 1][0 normal, 1 lit], from "crabut%02d%d.bmp".
extern ui_bitmap craft_button_bitmaps[craft_button_count][2];

void load_craft_buttons();
void free_craft_buttons();
