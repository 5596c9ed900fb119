#include "computers/screen_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "computers/page_frame.h"
#include "core/game_clock_text.h"
#include "core/text_table.h"
#include "draw/g2d_shapes.h"
#include "frontend/ui_toolkit.h"
#include "frontend/ui_tooltip.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/person.h"

ui_bitmap screen_bitmap = {0, 0, -1, 0};

int craft_class()
{
    if (gamer == nullptr || gamer->craftType < 1 || gamer->craftType > 4)
        return 0;
    return gamer->craftType;
}

namespace {

// The button rectangle now highlighted, edges inclusive; command -1 when none.
struct HoverRegion {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int command = -1;

    bool operator==(const HoverRegion&) const = default;
};

HoverRegion hover_region;

constexpr uint32_t hover_fill_colour = 0x7F007F3F;

// Lights the rectangle additively, or puts the page back over it and its one-pixel rim.
void draw_hover_box(const HoverRegion& region, bool on)
{
    const int width = region.right - region.left + 1;
    const int height = region.bottom - region.top + 1;
    if (region.left < 0 || region.left > ui_screen_width || region.top < 0 || region.top > ui_screen_height ||
        width < 0 || width > ui_screen_width || height < 0 || height > ui_screen_height)
        return;
    if (on)
        fill_chamfered_rect(region.left + 1, region.top + 1, region.right, region.bottom, 0, hover_fill_colour);
    else
        blit_background_region(region.top - 1, region.left - 1, region.bottom - region.top + 2, region.right - region.left + 2);
}

// Names and colours by condition value 1..4.
constexpr const char* condition_names[] = {"GREEN", "YELLOW", "RED", "EVACUATE"};
constexpr uint32_t condition_colours[] = {0xFF00AA00, 0xFFFFFF00, 0xFFAA0000, 0xFFAA0000};
// The rectangle the condition line and the repair line above it take, centred on the line.
constexpr int condition_area_height = 30;
constexpr int condition_area_width = 300;
// The repair line's offset above the condition line.
constexpr int repair_line_rise = 15;
// Assignments up to this one are the ids of the ship's systems.
constexpr int last_system_id = 736;

// The game minute at which the last repair that the base's repair crews work on ends; 0 when
// none works on a repair.
uint32_t latest_base_repair_end(GAMER_CLASS& record)
{
    uint32_t latest = 0;
    for (int position = crew_hidden_engineers_first;
         position < crew_hidden_engineers_first + crew_hidden_engineer_count; ++position) {
        const PERSON_CLASS* const person = record.crew[static_cast<size_t>(position)].get();
        if (person == nullptr)
            continue;
        const int job = person->getAssignment();
        if (job >= 0 && job <= last_system_id)
            latest = std::max(latest, record.repairEndTime(job));
    }
    return latest;
}

void draw_centred(const char* text, int y, int x, uint32_t colour)
{
    draw_text(text, ui_align_x(x, ui_align_centre, text), y, colour, ui_align_left, 0);
}

}  // namespace

int set_hover_region(const ui_hotspot* spot)
{
    if (spot == nullptr) {
        hover_region = {};
        return -1;
    }
    const HoverRegion next = {spot->top, spot->left, spot->bottom, spot->right, spot->command};
    if (next == hover_region)
        return next.command;
    if (hover_region.command != -1)
        draw_hover_box(hover_region, false);
    hover_region = next;
    if (hover_region.command != -1)
        draw_hover_box(hover_region, true);
    return next.command;
}

void draw_condition_line(int y, int x)
{
    if (gamer == nullptr || gamer->condition < condition_green || gamer->condition > condition_evacuate)
        return;
    blit_background_region(y - condition_area_height / 2, x - condition_area_width / 2, condition_area_height,
                           condition_area_width);
    const int index = gamer->condition - condition_green;
    const uint32_t colour = condition_colours[index];
    char clock[48];
    format_game_datetime(gamer->getClock(), clock, sizeof clock);
    char line[160];
    std::snprintf(line, sizeof line, "%s %s  %s", text_lookup("LOGISTIX_CONDITION"), condition_names[index], clock);
    draw_centred(line, y, x, colour);
    const uint32_t repair_end = latest_base_repair_end(*gamer);
    if (repair_end == 0)
        return;
    format_game_datetime(repair_end, clock, sizeof clock);
    std::snprintf(line, sizeof line, "%s %s", text_lookup("LOGISTIX_REPAIRENDTIME"), clock);
    draw_centred(line, y - repair_line_rise, x, colour);
}

void hide_tooltip_now()
{
    ui_tooltip_hide(0, 1);
}
