/*
 * Draws a table of the player's selected target and priority targets while the info timer is not
 * 0. target_info_table_draw gathers the rows before drawing anything, because each table_add can
 * widen the shared columns, and both the box and the text positions need the final widths. It then
 * draws the box and walks down the rows by their heights. A selected target that is also a
 * priority entry appears twice, the second time with markers.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "core/frame_clock.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "world/contact_list.h"

namespace {

constexpr int table_columns = 7;
// Room for the selected target and the priority entries; table_add relies on this when it takes
// the next row.
constexpr int table_rows = 1 + priority_target_count;
constexpr int table_text_size = 64;
constexpr int table_font = 2;
constexpr int table_padding = 4;
constexpr int table_left = 4;
constexpr int table_text_left = 14;
constexpr int table_target_height = 14;
constexpr int table_priority_height = 10;
constexpr int table_fill_colour = 20;
constexpr int table_frame_colour = 10;
constexpr uint32_t table_fill_dark = 0xB4;
constexpr uint32_t table_fill_light = 0x64;
constexpr int table_marker_left = 10;
constexpr int table_marker_inset = 6;
constexpr int table_marker_drop = 6;

struct table_row {
    dynamic* object = nullptr;
    int height = 0;
    bool marked = false;  // a priority entry that is also the selected target
    char texts[table_columns][table_text_size] = {};
};

struct table_layout {
    std::array<table_row, table_rows> rows;
    int count = 0;
    int widths[table_columns] = {};
};

// The texts of the row's seven columns; the middle ones only for a live object.
void table_row_texts(table_row& row)
{
    dynamic& object = *row.object;
    // The row arrives with empty texts, so a column not written here stays blank. A longer text is
    // cut to 63 characters and its terminator.
    std::snprintf(row.texts[0], table_text_size, "%s", object_display_name(&object));
    if ((object.flags & DYN_FLAG_LIVE) != 0) {
        std::snprintf(row.texts[1], table_text_size, "%s", object.order_name());
        std::snprintf(row.texts[2], table_text_size, "%s", object.ai_state_name());
        std::snprintf(row.texts[3], table_text_size, "%s", object.movement_mode_name());
        std::snprintf(row.texts[4], table_text_size, "%d", object.integrity);
        if (object.target != nullptr)
            std::snprintf(row.texts[5], table_text_size, "[%s]", object_display_name(object.target));
    }
    vec3d offset;
    format_range(row.texts[6], table_text_size, "\tRNG:", vec3d_length(vec3d_sub(offset, object.pos, player_craft->pos)));
}

void table_add(table_layout& table, dynamic* object, int height, bool marked)
{
    table_row& row = table.rows[static_cast<size_t>(table.count++)];
    row = table_row{};
    row.object = object;
    row.height = height;
    row.marked = marked;
    table_row_texts(row);
    hud_canvas& canvas = hud_target();
    // Each column keeps its widest text plus 4: widths of 30 and then 42 make it 34 and then 46.
    for (int c = 0; c < table_columns; ++c)
        table.widths[c] = std::max(table.widths[c], canvas.textWidth(table_font, row.texts[c]) + table_padding);
}

uint32_t table_fill(uint32_t alpha)
{
    // The palette colour's own alpha byte is masked off first; otherwise its bits would mix with
    // the new alpha.
    return alpha << 24 | (base_palette_argb(table_fill_colour) & 0x00FFFFFFu);
}

void table_draw_row(const table_row& row, const table_layout& table, int y, int box_right)
{
    hud_canvas& canvas = hud_target();
    const auto colour = static_cast<uint32_t>(contact_colour(row.object, 0));
    int x = table_text_left;
    for (int c = 0; c < table_columns; ++c) {
        if (row.texts[c][0] != '\0')
            canvas.textPalette(row.texts[c], x, y, 0, table_font, colour, false);
        // An empty cell still takes its width, which keeps the columns aligned between rows.
        x += table.widths[c];
    }
    if (row.marked) {
        const int size = hud_w(3);
        const int at = y + table_marker_drop;
        canvas.marker(hud_marker_side::left, table_marker_left, at, 0, screen_height, table_frame_colour, size, false);
        canvas.marker(hud_marker_side::right, box_right - table_marker_inset, at, 0, screen_height, table_frame_colour,
                      size, false);
    }
}

}  // namespace

void target_info_table_draw()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (hud_alert_timers[hud_info_timer] == 0 || control == nullptr)
        return;
    table_layout table;
    dynamic* const target = control->target;
    // Added first, so the selected target takes the top row, 14 high and without markers.
    if (target != nullptr)
        table_add(table, target, table_target_height, false);
    for (dynamic* const listed : priority_targets) {
        if (listed != nullptr)
            table_add(table, listed, table_priority_height, listed == target);
    }
    // With no target and no priority entry, not even an empty box is drawn.
    if (table.count == 0)
        return;
    int width = 0;
    int height = 0;
    // Padding is added a second time, 28 over seven columns, because the text starts 10 to the
    // right of the box. The columns end at 14 + sum and the box at 32 + sum, which leaves 18 at
    // the right for the marker.
    for (int c = 0; c < table_columns; ++c)
        width += table.widths[c] + table_padding;
    // A selected target and two priority entries give 14 + 10 + 10 = 34.
    for (int r = 0; r < table.count; ++r)
        height += table.rows[static_cast<size_t>(r)].height;
    const int top = hud_h(15);
    const int right = table_left + width;
    hud_canvas& canvas = hud_target();
    canvas.fillRect(table_left, top, right, top + height, table_fill(table_fill_dark), false);
    canvas.rect(table_left, top, right, top + height, table_frame_colour, false);
    // The second fill covers the frame as well as the first fill, so it tints both; the texts come
    // later and stay on top.
    canvas.fillRect(table_left, top, right, top + height, table_fill(table_fill_light), false);
    int y = top;
    for (int r = 0; r < table.count; ++r) {
        const table_row& row = table.rows[static_cast<size_t>(r)];
        table_draw_row(row, table, y, right);
        y += row.height;
    }
}
