// Masked text entries: a hot spot that takes typed characters into the caller's buffer. Mask
// characters: '9' a digit, 'A' a letter, 'X' any printable character; the mask's length is the
// longest text.
#pragma once

#include <cstdint>

#include "frontend/ui_hotspots.h"

struct ui_text_entry {
    char* buffer;  // the caller's
    const char* mask;
    int32_t x;  // the cursor; x moves as characters are added
    int32_t y;
    uint32_t colour;
    uint32_t erase_colour;
    int32_t length;
    ui_hotspot* hotspot;
};

// The entry that receives typed characters; null none.
extern ui_hotspot* ui_focused_entry;

// Registers the entry (one text line high, the mask's width), draws its text and takes the focus.
ui_hotspot* ui_text_entry_add(int y, int x, const char* mask, char* buffer, int layer, int command,
    ui_callback callback);
void ui_text_entry_start(ui_text_entry* entry, const char* mask, char* buffer, int x, int y);
// 1 for Enter, -1 for Escape (the buffer is emptied), 0 for any other key.
int ui_text_entry_key(ui_text_entry* entry, int key);
void ui_text_entry_cursor(ui_text_entry* entry, bool show);
// The next typed character for the focused entry; 0 without one or while no key is held.
int ui_text_entry_poll(const ui_hotspot* focused);
// Moves the focus to the entry, erasing the old cursor and showing the new one.
void ui_focus_entry(ui_hotspot* spot);

// The first entry, searching layers 0 to 7 each from its head; and the first after the focused
// one in the same order (null after the last: no wrap).
ui_hotspot* ui_focus_first_entry();
ui_hotspot* ui_focus_next_entry();
