// What the parts of PERSCAN share: the screen's state between drawings, the 640 x 480 design
// scale and the pieces of one frame (mouse, list, rows).
#pragma once

#include "computers/perscan.h"

// Rows are 9 pixels at every screen size.
inline constexpr int perscan_row_height = 9;
inline constexpr int perscan_font = 2;
// Design units: the header height (also that of the bottom strip) and the width of a column.
inline constexpr int perscan_header_height = 12;
inline constexpr int perscan_column_width = 316;
// The values start this far into a column, each 16 design units wide; the label ends there.
inline constexpr int perscan_values_at = 70;
inline constexpr int perscan_value_width = 16;
// The assignment text stands this far after the location text.
inline constexpr int perscan_assignment_offset = 120;
// The exit box spans the bottom strip from the left edge to here.
inline constexpr int perscan_exit_right = 61;

struct perscan_screen_state {
    int interaction = perscan_idle;
    bool layoutPending = false;
    int startX = 4;
    int startY = 4;
    int pressX = 0;
    int pressY = 0;
    int dragValue = 0;
    bool dragMoving = false;
    int dragHeader = -1;  // category index, -1 none
    int dragBox = -1;
};

extern perscan_screen_state perscan_screen;

// A horizontal and a vertical design value in pixels.
int perscan_x(int design);
int perscan_y(int design);
// The top of the bottom strip.
int perscan_strip_top();

// The person of the slot is on the roster: there, and active.
bool perscan_listed(int slot);

// Hovering and the press, drag and release of the left button; false when this frame closed
// the screen.
bool perscan_mouse(int x, int y, int buttons);

// The list at the stored start: measured first when a layout is pending, then drawn.
void perscan_draw_list();

// Whether the slot has a row in the category; with draw set, the row is drawn at (x, y).
bool perscan_draw_row(int category, int slot, int x, int y, bool draw);
