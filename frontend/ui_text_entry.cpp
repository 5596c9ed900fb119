/*
 * Edits a line of text in place on the screen, one character at a time. Adding an entry registers
 * a hot spot, draws the caller's buffer and gives the new entry the focus through the shared
 * ui_focused_entry. A typed key is then tested against the mask character at the current length,
 * and the buffer, the length and the cursor's x change together. The cursor is a drawn underscore,
 * so it is erased before each edit and drawn again at the new x.
 */
#include "frontend/ui_text_entry.h"

#include <cctype>
#include <cstring>
#include <new>

#include "core/diagnostics.h"
#include "frontend/ui_input.h"
#include "render/gfx.h"

ui_hotspot* ui_focused_entry = nullptr;

namespace {

constexpr int entry_height = 14;
constexpr uint32_t cursor_colour = 0xFFAAAAAA;
constexpr const char* cursor_text = "_";
constexpr int key_backspace = 8;
constexpr int key_enter = 13;
constexpr int key_escape = 27;

// Without a renderer every width is 0: x then stays put, while the buffer and length are still
// edited normally.
int text_width(const char* text, int length)
{
    return renderer != nullptr ? renderer->textWidth(text, length) : 0;
}

// Measured as a string of its own: the font reads up to the end of the text it is given.
int char_width(char ch)
{
    const char text[2] = {ch, '\0'};
    return text_width(text, 1);
}

// The range test comes first because the ctype functions are defined only for unsigned char values
// and EOF. It also turns away keys carrying modifier bits: Shift with 'A' is 0x100 + 0x41 = 321,
// which is above 255.
bool mask_accepts(char mask, int key)
{
    if (key <= 0 || key > 255)
        return false;
    switch (mask) {
    case '9':
        return std::isdigit(key) != 0;
    case 'A':
        return std::isalpha(key) != 0;
    case 'X':
        return std::isprint(key) != 0;
    default:
        return false;
    }
}

void draw_char(const ui_text_entry& entry, char ch, uint32_t colour)
{
    const char text[2] = {ch, '\0'};
    draw_text(text, entry.x, entry.y, colour, ui_align_left, 0);
}

void remove_last_char(ui_text_entry* entry)
{
    if (entry->length == 0)
        return;
    // The character is saved before the terminator overwrites it, since its width and shape are
    // still needed. With x at 130 and a character 8 wide, x goes back to 122 and the same
    // character is drawn there in the erase colour.
    const char gone = entry->buffer[--entry->length];
    entry->buffer[entry->length] = '\0';
    entry->x -= char_width(gone);
    draw_char(*entry, gone, entry->erase_colour);
}

void append_char(ui_text_entry* entry, char ch)
{
    draw_char(*entry, ch, entry->colour);
    entry->x += char_width(ch);
    entry->buffer[entry->length++] = ch;
    entry->buffer[entry->length] = '\0';
}

// With the mask "99X" and length 2 the key is tested against 'X'; at length 3 the entry is full
// and the mask is not indexed. The caller's buffer therefore needs room for the mask's length plus
// the terminator.
bool accepts(const ui_text_entry& entry, int key)
{
    return entry.length < static_cast<int>(std::strlen(entry.mask)) && mask_accepts(entry.mask[entry.length], key);
}

// The first entry in search order after `after` (from the start when null).
ui_hotspot* entry_after(const ui_hotspot* after)
{
    bool passed = after == nullptr;
    for (ui_hotspot* const head : ui_hotspot_layers) {
        for (ui_hotspot* spot = head; spot != nullptr; spot = spot->next) {
            if ((spot->flags & UI_HOTSPOT_ENTRY) != 0 && passed)
                return spot;
            // Updated after the test above, so that the search never returns `after` itself, only
            // an entry behind it.
            passed = passed || spot == after;
        }
    }
    return nullptr;
}

}  // namespace

ui_hotspot* ui_text_entry_add(int y, int x, const char* mask, char* buffer, int layer, int command,
    ui_callback callback)
{
    ui_flush_keys();
    // The mask's own characters are measured, in the font selected now, to size the clickable
    // area.
    const int width = text_width(mask, static_cast<int>(std::strlen(mask)));
    ui_hotspot* const spot = ui_hotspot_add(y, x, y + entry_height, x + width, layer, command, callback);
    spot->flags |= UI_HOTSPOT_ENTRY;
    spot->entry = new (std::nothrow) ui_text_entry{};
    if (spot->entry == nullptr)
        alloc_failed("ui_toolkit", __LINE__);
    spot->entry->hotspot = spot;
    ui_text_entry_start(spot->entry, mask, buffer, x, y);
    ui_focus_entry(spot);
    return spot;
}

void ui_text_entry_start(ui_text_entry* entry, const char* mask, char* buffer, int x, int y)
{
    entry->buffer = buffer;
    // Only the pointers are kept, so mask and buffer must outlive the entry.
    entry->mask = mask;
    entry->colour = text_color;
    entry->erase_colour = 0;
    entry->length = static_cast<int>(std::strlen(buffer));
    entry->y = y;
    draw_text(buffer, x, y, entry->colour, ui_align_left, 0);
    entry->x = x + text_width(buffer, entry->length);
    ui_text_entry_cursor(entry, true);
}

int ui_text_entry_key(ui_text_entry* entry, int key)
{
    switch (key) {
    case key_enter:
        ui_text_entry_cursor(entry, false);
        return 1;
    case key_escape:
        ui_text_entry_cursor(entry, false);
        // The drawn text and x are left as they are; ui_text_entry_start sets x anew from the
        // buffer.
        entry->length = 0;
        entry->buffer[0] = '\0';
        return -1;
    case key_backspace:
        ui_text_entry_cursor(entry, false);
        remove_last_char(entry);
        ui_text_entry_cursor(entry, true);
        return 0;
    default:
        if (!accepts(*entry, key))
            return 0;
        ui_text_entry_cursor(entry, false);
        append_char(entry, static_cast<char>(key));
        ui_text_entry_cursor(entry, true);
        return 0;
    }
}

void ui_text_entry_cursor(ui_text_entry* entry, bool show)
{
    draw_text(cursor_text, entry->x, entry->y, show ? cursor_colour : entry->erase_colour, ui_align_left, 0);
}

int ui_text_entry_poll(const ui_hotspot* focused)
{
    // Returning here leaves typed characters waiting in the key ring.
    if (focused == nullptr || first_key_down() == 0)
        return 0;
    return ui_next_typed_char();
}

void ui_focus_entry(ui_hotspot* spot)
{
    // The old entry must still exist at this point, because its cursor is erased through it.
    if (ui_focused_entry != nullptr)
        ui_text_entry_cursor(ui_focused_entry->entry, false);
    ui_focused_entry = spot;
    if (spot != nullptr)
        ui_text_entry_cursor(spot->entry, true);
}

ui_hotspot* ui_focus_first_entry()
{
    return entry_after(nullptr);
}

ui_hotspot* ui_focus_next_entry()
{
    return ui_focused_entry != nullptr ? entry_after(ui_focused_entry) : nullptr;
}
