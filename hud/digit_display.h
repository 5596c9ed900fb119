// Amber segment characters with a black drop shadow, and the three bar shapes they are made of.
#pragma once

struct hud_pen;

// Segment bits of a character cell.
inline constexpr int seg_top = 0x1;
inline constexpr int seg_upper_right = 0x2;
inline constexpr int seg_upper_left = 0x4;
inline constexpr int seg_middle = 0x8;
inline constexpr int seg_lower_left = 0x10;
inline constexpr int seg_lower_right = 0x20;
inline constexpr int seg_bottom = 0x40;
inline constexpr int seg_centre_bar = 0x100;
inline constexpr int seg_left_bar = 0x200;
inline constexpr int seg_right_bar = 0x400;
inline constexpr int seg_diagonal = 0x800;        // top left to bottom right
inline constexpr int seg_left_to_middle = 0x1000;  // top left to the middle of the cell
inline constexpr int seg_right_to_middle = 0x2000; // top right to the middle of the cell

// The segments of a character: digits and the letters A B C F M N P S T; anything else blank.
int segment_mask(char c);

// One character cell: width, half height and bar thickness in pixels.
void segment_char_draw(int x, int y, int width, int half_height, int thickness, char c);

// Bar shapes of thickness t, four triangles each.
void seg_bar_horizontal(const hud_pen& pen, int x1, int x2, int y, int t);
void seg_bar_vertical(const hud_pen& pen, int y1, int y2, int x, int t);
void seg_bar_diagonal(const hud_pen& pen, int y1, int y2, int x1, int x2, int t);
