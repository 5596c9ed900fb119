// The clickable regions of the page shown now, in eight layers: a higher layer hides the ones
// below it, and within a layer the region added last wins.
#pragma once

#include <cstdint>

#include "frontend/ui_toolkit.h"

struct ui_hotspot;
struct ui_text_entry;

// Called with a copy of the hot spot; what the result means depends on the caller.
using ui_callback = int (*)(const ui_hotspot* spot);

inline constexpr uint32_t UI_HOTSPOT_HOVER = 1;     // called while the cursor rests on it, no button down
inline constexpr uint32_t UI_HOTSPOT_DISABLED = 2;  // never hit; its callback is notified instead
inline constexpr uint32_t UI_HOTSPOT_ENTRY = 4;     // a text entry
inline constexpr uint32_t UI_HOTSPOT_RETURN = 8;    // a non-zero callback result ends the modal loop

struct ui_hotspot {
    int32_t top = 0;  // all four edges inclusive
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    int32_t command = 0;  // returned by the modal loop when clicked without a callback
    ui_callback callback = nullptr;
    ui_bitmap* bitmap = nullptr;  // the button image; takes part in the hover highlight
    int32_t active = 0;           // in a callback's copy: 1 from the cursor or a click, 0 a disabled notice
    ui_hotspot* next = nullptr;
    uint32_t flags = 0;
    ui_text_entry* entry = nullptr;  // freed with the hot spot

    bool operator==(const ui_hotspot&) const = default;
};

inline constexpr int ui_layer_count = 8;
extern ui_hotspot* ui_hotspot_layers[ui_layer_count];

// The hot spot with a bitmap that the cursor rests on; command -1 when none.
extern ui_hotspot ui_hover;

// A zeroed record at the head of the list; a failed allocation ends the program.
ui_hotspot* ui_hotspot_push(ui_hotspot** list, int top, int left, int bottom, int right, int command,
    ui_callback callback);
ui_hotspot* ui_hotspot_add(int top, int left, int bottom, int right, int layer, int command, ui_callback callback);
// Draws the bitmap keyed and registers its rectangle.
ui_hotspot* ui_button(ui_bitmap* bitmap, int y, int x, int layer, int command, ui_callback callback);
// Draws the text and registers its box, 2 pixels larger on every side; typed keys still waiting
// are discarded.
ui_hotspot* ui_text_button(ui_hotspot** list, int y, int x, int align, const char* text, int command,
    ui_callback callback);
ui_hotspot* ui_text_button_left(int y, int x, const char* text, int layer, int command, ui_callback callback);
ui_hotspot* ui_text_button_right(int y, int x, const char* text, int layer, int command, ui_callback callback);
ui_hotspot* ui_text_button_centre(int y, int x, const char* text, int layer, int command, ui_callback callback);

// Frees every record of the list; a freed focused entry hands the focus to the first remaining
// entry.
void ui_hotspot_clear(ui_hotspot** list);
// Forgets the hover record, then clears layer `start`, or every layer from `start` on when `all`
// is set.
void ui_hotspots_reset(int start, int all);

inline constexpr int ui_find_hit = 0;
inline constexpr int ui_find_notify_disabled = 1;
// Mode 0: the first enabled hot spot containing (y, x), from layer count - 1 down, each list from
// its head; null when none. Mode 1: calls every disabled hot spot's callback with active 0, in
// the same order; null.
ui_hotspot* ui_hotspot_find(int y, int x, ui_hotspot* const* layers, int count, int mode);

bool point_in_rect(int y, int x, int top, int left, int bottom, int right);
