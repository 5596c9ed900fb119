/*
 * Composes short HUD texts and hands them to the current canvas through lines_text, in one font
 * and without clipping. The right column is built upward line by line, and the clock line joins
 * the game time with the local time where the region has a surface.
 */
#include "hud/hud_draw_lines.h"

#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "terrain/pte_place_texts.h"
#include "world/clock_texts.h"

namespace {

constexpr int lines_font = 0;
constexpr int lines_above = 2;            // text above y
constexpr int lines_right_above = 6;      // right-aligned, text above y
constexpr int lines_centred = 9;
constexpr int lines_below = 1;
constexpr int lines_known_colour = 95;
constexpr int lines_column_top = 270;
constexpr int lines_column_step = 15;
constexpr size_t lines_clock_size = 96;

void lines_text(const char* text, int x, int y, int align, int colour)
{
    hud_target().textPalette(text, x, y, align, lines_font, static_cast<uint32_t>(colour), false);
}

int lines_list_count(const dynamic* first)
{
    int count = 0;
    for (const dynamic* object = first; object != nullptr; object = object->next)
        ++count;
    return count;
}

bool lines_region_known(const region* where)
{
    // The list of known regions belongs to the craft in slot 0, not to the player's craft, and is
    // matched by region index.
    const dynamic& ship = craft_slots[0];
    if (where == nullptr || ship.known_regions == nullptr)
        return false;
    for (int k = 0; k < ship.n_known_regions; ++k) {
        if (ship.known_regions[k] == where->index)
            return true;
    }
    return false;
}

// On foot the local time's own label is cut off and the bracket closed.
void lines_cut_at_local(char* text, size_t size)
{
    const char* const local = text_lookup("INFO_LOCAL");
    // strstr finds an empty label at the very start of the text, so without this test the whole
    // line would be replaced.
    if (local[0] == '\0')
        return;
    if (char* const at = std::strstr(text, local)) {
        // The bracket overwrites the label and everything after it. The size passed on is the room
        // left from that point, not the whole buffer.
        const size_t kept = static_cast<size_t>(at - text);
        std::snprintf(at, size - kept, " ) ");
    }
}

}  // namespace

void hud_fatal_line(int colour)
{
    lines_text("FATAL", hud_w(180), hud_h(255), lines_above, colour);
}

void hud_right_column(const region* where, int colour)
{
    // Layout y of the next line, counted upward: the marker stands at 270 normally, and at 240
    // when debug counts already fill 270 and 255.
    int y = lines_column_top;
    const int x = hud_w(460);
    if (debug_log != nullptr && where != nullptr) {
        char count[16];
        std::snprintf(count, sizeof count, "%d", lines_list_count(where->objects));
        lines_text(count, x, hud_h(static_cast<float>(y)), lines_right_above, colour);
        y -= lines_column_step;
        std::snprintf(count, sizeof count, "%d", lines_list_count(where->statics));
        lines_text(count, x, hud_h(static_cast<float>(y)), lines_right_above, colour);
        y -= lines_column_step;
    }
    // The marker goes by the region the player's craft is in, while the counts above go by the
    // region passed in.
    const region* const here = player_craft != nullptr ? player_craft->region : nullptr;
    if (blink_on == 0 && lines_region_known(here))
        lines_text("PZ", x, hud_h(static_cast<float>(y)), lines_right_above, lines_known_colour);
}

void hud_clock_line(bool on_foot, int colour)
{
    char text[lines_clock_size];
    format_game_clock(text, sizeof text);
    const dynamic* const craft = player_craft;
    if (craft != nullptr && craft->region != nullptr && craft->region->surface_kind != 0) {
        char local[lines_clock_size / 2];
        pte_local_time_text(craft->region, local, sizeof local, craft->pos.x, craft->pos.y);
        // The local time is appended at the end of the clock text. snprintf gets only the
        // remaining room, so a long text is cut short but still terminated.
        const size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, " ( %s )", local);
    }
    if (on_foot) {
        lines_cut_at_local(text, sizeof text);
        lines_text(text, screen_width / 2, hud_h(415), lines_centred, lines_known_colour);
    } else {
        lines_text(text, 1, hud_h(330), lines_below, colour);
    }
}
