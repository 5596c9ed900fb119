// The band along the top of a ship-computer page, between the page's frame and everything the
// pages' code draws (LOGISTIX's tables and craft picture, TACTICAL's navigation bar and the
// SCREENS strip): the computer's name and the page's name on one line.
#pragma once

#include <cstdint>

#include "tools/make_demo_data/canvas.h"

// The computer's name from x `left`, the page's name (none when null) after it in `page_colour`.
void draw_title_band(Canvas& canvas, int left, const char* name, uint32_t name_colour, const char* page,
    uint32_t page_colour);
