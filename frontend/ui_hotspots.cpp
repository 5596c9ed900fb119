/*
 * Keeps the clickable regions of a page as linked lists, one per layer, and owns their records.
 * New records go to the head of a list, and ui_hotspot_find walks the layers from the top and each
 * list from its head, which gives the latest addition precedence. Removing records also touches
 * two globals: ui_hotspot_clear passes on a lost focus, and ui_hotspots_reset forgets the hover
 * record.
 */
#include "frontend/ui_hotspots.h"

#include <cstring>
#include <new>

#include "computers/screen_frame.h"
#include "core/diagnostics.h"
#include "frontend/ui_input.h"
#include "frontend/ui_text_entry.h"
#include "render/gfx.h"

ui_hotspot* ui_hotspot_layers[ui_layer_count] = {};
ui_hotspot ui_hover = {.command = -1};

namespace {

constexpr int text_button_margin = 2;

// Frees the record and its entry; true when it held the focus.
bool free_hotspot(ui_hotspot* spot)
{
    // Compared before the delete, since the pointer value must not be used afterwards.
    const bool focused = spot == ui_focused_entry;
    delete spot->entry;
    delete spot;
    return focused;
}

bool enabled(const ui_hotspot& spot)
{
    return (spot.flags & UI_HOTSPOT_DISABLED) == 0;
}

bool contains(const ui_hotspot& spot, int y, int x)
{
    return point_in_rect(y, x, spot.top, spot.left, spot.bottom, spot.right);
}

void notify_disabled(const ui_hotspot& spot)
{
    if (enabled(spot) || spot.callback == nullptr)
        return;
    ui_hotspot copy = spot;
    copy.active = 0;
    spot.callback(&copy);
}

}  // namespace

ui_hotspot* ui_hotspot_push(ui_hotspot** list, int top, int left, int bottom, int right, int command,
    ui_callback callback)
{
    auto* const spot = new (std::nothrow) ui_hotspot{};
    if (spot == nullptr)
        alloc_failed("ui_toolkit", __LINE__);
    spot->top = top;
    spot->left = left;
    spot->bottom = bottom;
    spot->right = right;
    spot->command = command;
    spot->callback = callback;
    spot->next = *list;
    *list = spot;
    return spot;
}

ui_hotspot* ui_hotspot_add(int top, int left, int bottom, int right, int layer, int command, ui_callback callback)
{
    // The layer is used as an index unchecked and must be 0 to 7.
    return ui_hotspot_push(&ui_hotspot_layers[layer], top, left, bottom, right, command, callback);
}

ui_hotspot* ui_button(ui_bitmap* bitmap, int y, int x, int layer, int command, ui_callback callback)
{
    ui_blit(*bitmap, y, x, 1);
    // The edges are inclusive, so an image 30 rows high at y 100 takes clicks from 100 to 130.
    ui_hotspot* const spot = ui_hotspot_add(y, x, y + bitmap->height, x + bitmap->width, layer, command, callback);
    // Only the pointer is kept, so the bitmap must outlive the hot spot.
    spot->bitmap = bitmap;
    return spot;
}

ui_hotspot* ui_text_button(ui_hotspot** list, int y, int x, int align, const char* text, int command,
    ui_callback callback)
{
    ui_flush_keys();
    const int length = static_cast<int>(std::strlen(text));
    const int width = renderer != nullptr ? renderer->textWidth(text, length) : 0;
    const int height = renderer != nullptr ? renderer->textHeight(text, length) : 0;
    ui_text(y, x, align, text);
    const int left = ui_align_x(x, align, text);
    // A text at y 200 with its left edge at 50, 80 wide and 16 high, gets a box from 198 to 218
    // down and 48 to 132 across.
    return ui_hotspot_push(list, y - text_button_margin, left - text_button_margin, y + height + text_button_margin,
        left + width + text_button_margin, command, callback);
}

ui_hotspot* ui_text_button_left(int y, int x, const char* text, int layer, int command, ui_callback callback)
{
    return ui_text_button(&ui_hotspot_layers[layer], y, x, ui_align_left, text, command, callback);
}

ui_hotspot* ui_text_button_right(int y, int x, const char* text, int layer, int command, ui_callback callback)
{
    return ui_text_button(&ui_hotspot_layers[layer], y, x, ui_align_right, text, command, callback);
}

ui_hotspot* ui_text_button_centre(int y, int x, const char* text, int layer, int command, ui_callback callback)
{
    return ui_text_button(&ui_hotspot_layers[layer], y, x, ui_align_centre, text, command, callback);
}

void ui_hotspot_clear(ui_hotspot** list)
{
    bool lost_focus = false;
    while (*list != nullptr) {
        ui_hotspot* const spot = *list;
        *list = spot->next;
        // The call stands first because || would skip it once lost_focus is true, and the
        // remaining records would never be freed.
        lost_focus = free_hotspot(spot) || lost_focus;
    }
    // Done after the whole list is gone, so the new focus cannot land on a record about to be
    // freed.
    if (lost_focus)
        ui_focused_entry = ui_focus_first_entry();
}

void ui_hotspots_reset(int start, int all)
{
    if (ui_hover.command != -1 && ui_hover.bitmap != nullptr)
        set_hover_region(nullptr);
    ui_hover = {.command = -1};
    // A start of 3 clears layer 3 alone, or layers 3 to 7 when all is set.
    const int last = all != 0 ? ui_layer_count - 1 : start;
    for (int layer = start; layer <= last; ++layer)
        ui_hotspot_clear(&ui_hotspot_layers[layer]);
}

ui_hotspot* ui_hotspot_find(int y, int x, ui_hotspot* const* layers, int count, int mode)
{
    for (int layer = count - 1; layer >= 0; --layer) {
        for (ui_hotspot* spot = layers[layer]; spot != nullptr; spot = spot->next) {
            // Notices ignore the position. The walk reads spot->next after the callback, so the
            // callback must not free the list being walked.
            if (mode == ui_find_notify_disabled)
                notify_disabled(*spot);
            else if (enabled(*spot) && contains(*spot, y, x))
                return spot;
        }
    }
    return nullptr;
}

bool point_in_rect(int y, int x, int top, int left, int bottom, int right)
{
    return top <= y && y <= bottom && left <= x && x <= right;
}
