// PERSCAN, the personnel roster drawn over the game: every person aboard by category, one row
// each with his values, room and assignment. It has no loop of its own: while perscan_open is 1
// the screens under it call perscan_draw once a frame, which handles the mouse and draws.
#pragma once

#include <array>

inline constexpr int perscan_category_count = 10;

// Categories in table order; the last one only closes the list.
inline constexpr int perscan_officers = 0;
inline constexpr int perscan_pilots = 1;
inline constexpr int perscan_medics = 2;
inline constexpr int perscan_system_engineers = 3;
inline constexpr int perscan_flight_engineers = 4;
inline constexpr int perscan_marines = 5;
inline constexpr int perscan_guests = 6;
inline constexpr int perscan_prisoners = 7;
inline constexpr int perscan_intruders = 8;
inline constexpr int perscan_end_of_log = 9;

// Interaction states of the mouse.
inline constexpr int perscan_idle = 1;
inline constexpr int perscan_held = 2;
inline constexpr int perscan_released = 3;
inline constexpr int perscan_exit_pressed = 4;

// A screen rectangle in pixels, edges included; the default holds no point.
struct perscan_rect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct perscan_category {
    const char* name;
    int first;  // crew slot ids first..end - 1
    int end;
    int count;
    int expanded;    // 1: the rows are drawn
    int showLabels;  // 0: numbers instead of names, but for the hovered row
    const char* picture;  // bitmap file, or null
    perscan_rect header;
    perscan_rect boxes[2];  // the rows' frames in the first column and, continued, the next
    int boxCount;
    int visibleRows;
    int scroll;   // the first row shown
    int hovered;  // crew slot id under the pointer, 0 for none
};

extern std::array<perscan_category, perscan_category_count> perscan_categories;

// 1 while the screen is shown.
extern int perscan_open;

// The category table at its start values: names, slot ranges, flags and pictures, no counts.
void perscan_setup();
void perscan_sections_init();

// Opening: the next drawing measures the list first; sizes from the player's asset class.
void perscan_init();

// One frame: the mouse, then the drawing.
void perscan_draw();
