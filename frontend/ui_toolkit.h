// The 2-D toolkit of the front-end and ship-computer pages: bitmaps, screen areas kept in
// textures, and text, all on the 1024x768 virtual screen. Positions are (y, x), row first, and
// sizes (height, width); only the draw_text family takes (text, x, y).
#pragma once

#include <cstdint>

inline constexpr int ui_screen_width = 1024;
inline constexpr int ui_screen_height = 768;

// Text alignment codes of the toolkit.
inline constexpr int ui_align_left = 0;
inline constexpr int ui_align_right = 1;  // x is the right edge
inline constexpr int ui_align_centre = 2;

// The page colours.
inline constexpr uint32_t ui_label_colour = 0xFF55FF55;
inline constexpr uint32_t ui_value_colour = 0xFFAAAAAA;
inline constexpr uint32_t ui_selected_colour = 0xFFFFFFFF;
inline constexpr uint32_t ui_highlight_colour = 0xFFFFFF00;
inline constexpr uint32_t ui_alert_colour = 0xFFAA0000;

// Volume of the front-end sounds, and the sleep of one pass of a page's or widget's loop.
inline constexpr float ui_sound_volume = 0.5f;
inline constexpr uint32_t ui_pass_sleep_ms = 20;

// One drawable image; copied by value by its owners.
struct ui_bitmap {
    int32_t height;
    int32_t width;
    int32_t texture;        // renderer texture index; -1 none
    uint8_t render_target;  // 1 when made by ui_subscreen_create
};

void ui_bitmap_init(ui_bitmap* bitmap);
// An image file by bare name; one that cannot be loaded leaves no texture and size 0x0.
void ui_bitmap_load(const char* file, ui_bitmap* bitmap);
void ui_bitmap_free(ui_bitmap* bitmap);

// A non-zero key leaves out pixels of opaque black.
void ui_blit(const ui_bitmap& bitmap, int y, int x, int key);
void ui_blit_part(const ui_bitmap& bitmap, int srcY, int srcX, int height, int width, int y, int x, int key);
// Copies a rectangle of src into dst, which becomes a blank height x width texture first when it
// has none.
void ui_blit_into(ui_bitmap* dst, const ui_bitmap& src, int srcY, int srcX, int height, int width, int dstY,
    int dstX, int key);

// A render target of the size of `like` (when given) or of height x width; the texture's sides
// are rounded up to powers of two, the record keeps the size asked for.
void ui_subscreen_create(ui_bitmap* bitmap, const ui_bitmap* like, int height, int width);
// A copy of source, or without one a blank height x width texture; the texture index (0 for a
// null record).
int ui_subscreen_copy(ui_bitmap* bitmap, const ui_bitmap* source, int height, int width);
// Saves the screen under the rectangle into bitmap (made at that size when it has no texture).
int ui_subscreen_grab(ui_bitmap* bitmap, int y, int x, int height, int width);
// bitmap becomes a blank height x width texture holding that rectangle of source.
int ui_subscreen_fill(const ui_bitmap& source, ui_bitmap* bitmap, int srcY, int srcX, int height, int width);

// Text colour of all toolkit text, and the background colour passed with every text
// (0xFF000000 draws no box; any other value fills the text's box first).
extern uint32_t text_color;
extern uint32_t text_back_color;
// The interface font, "Courier New" height 12; -1 until made.
extern int ui_default_font;

void set_text_color(uint32_t argb);
void set_shadow_color(uint32_t argb);

void draw_text(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign);
void draw_text_left(const char* text, int x, int y);
void draw_text_right(const char* text, int x, int y);
void draw_text_centered(const char* text, int x, int y);

// The left edge of the text aligned at x (integer halving for centred text).
int ui_align_x(int x, int align, const char* text);
void ui_text(int y, int x, int align, const char* text);
void ui_text_left(int y, int x, const char* text);
void ui_text_right(int y, int x, const char* text);
void ui_text_centre(int y, int x, const char* text);
void ui_print_left(const char* text, int y, int x);
void ui_print_right(const char* text, int y, int x);
void ui_print_centre(const char* text, int y, int x);

// The text upper-cased, in red, centred on the screen in the default font (the text colour stays
// red afterwards).
void ui_center_message(const char* text);

bool ui_font_create(int* font);
void ui_font_free(int* font);
// Null selects the default font; an id below 0 the renderer's font 1.
void ui_set_font(const int* font);
