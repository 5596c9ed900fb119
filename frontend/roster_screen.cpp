// "ROSTER": the player's statistics, medals and crew totals, and for a capital-ship commander the
// crew tables by category, switched from a drop-down on the page title.
#include <algorithm>
#include <cstdio>
#include <string>

#include "computers/crew_portraits.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "frontend/popup_lists.h"
#include "frontend/roster_layout.h"
#include "frontend/roster_statistics.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"
#include "ship/gamer.h"
#include "ship/screens.h"

namespace {

// Page 0 is the statistics page; pages 1 to 8 show crew categories 0 to 7.
constexpr int roster_pages = 9;
// Takes 640x480 values to 1024x768.
constexpr float layout_scale = 1.6f;
constexpr int title_y = 32;
constexpr int roster_title_x = 436;
constexpr int band_y = 96;
constexpr int band_x = 32;
constexpr int band_height = 640;
constexpr int band_width = 960;
constexpr int statistics_y = 136;
constexpr int statistics_left = 41;
constexpr int statistics_right = 512;
constexpr int medals_left = 550;
constexpr int medals_right = 976;
constexpr int portrait_y = 512;
constexpr int portrait_x = 409;

struct RosterArt {
    ui_bitmap pages[roster_pages][2] = {};
    int font = -1;
};

RosterArt roster_art;
// Page, scroll position, portrait and category outlive a single callback: the callbacks change
// them and the drawing reads them. roster_scroll is the index of the first slot listed, and
// roster_portrait is the command last handled, -1 for none.
int roster_page = 0;
int roster_scroll = 0;
int roster_portrait = -1;
int roster_category = 0;

int scaled(int value)
{
    // Cuts off fractions: 69 becomes 110, not 110.4.
    return static_cast<int>(static_cast<float>(value) * layout_scale);
}

// The x of a column's text by its kind's alignment.
int aligned_x(int x, int width, int kind)
{
    // For a column of width 60, which is 96 pixels, at x 224: right-aligned text is anchored at
    // 320, centred text at 272.
    switch (ROSTER_COLUMN_ALIGN[kind]) {
    case ui_align_right: return x + scaled(width);
    case ui_align_centre: return x + scaled(width) / 2;
    default: return x;
    }
}

int column_count(const RosterLayout& layout)
{
    int n = 0;
    // Stops at the -1 or at the array's end, whichever comes first.
    while (n < roster_max_columns && layout.kinds[n] >= 0)
        ++n;
    return n;
}

int columns_width(const RosterLayout& layout)
{
    int width = 0;
    // Adds up the scaled widths one by one, as the drawing does when it steps from column to
    // column, so the rule and the hotspots end where the last column ends.
    for (int c = 0; c < column_count(layout); ++c)
        width += scaled(layout.widths[c]);
    return width;
}

void free_art()
{
    free_pilot_portraits();
    for (auto& page : roster_art.pages) {
        ui_bitmap_free(&page[0]);
        ui_bitmap_free(&page[1]);
    }
    ui_font_free(&roster_art.font);
}

// Declared ahead because the callbacks redraw the page, while the drawing registers the callbacks.
void show_page(int page);
void draw_table(int category);

int portrait_callback(const ui_hotspot* spot)
{
    // Staying on the same row neither redraws the portrait nor repeats the sound.
    if (spot->command == roster_portrait)
        return 0;
    roster_portrait = spot->command;
    const ui_bitmap& sample = officer_bitmaps[0];
    // Wipes the old portrait, taking the first officer's bitmap as the size; a bitmap without a
    // size still gives an area of at least 1 by 1.
    blit_background_region(portrait_y, portrait_x, std::max(sample.height, 1), std::max(sample.width, 1));
    if (spot->active == 0)
        return 0;
    // Officer n is command n, pilot n command 16 + n.
    const int n = spot->command;
    // Command 18 is pilot 2. The clamps keep the index inside the arrays when a row has no
    // portrait of its own.
    const ui_bitmap* const portrait = n < 16 ? &officer_bitmaps[std::clamp(n, 0, officer_portrait_count - 1)]
                                             : &pilot_bitmaps[std::clamp(n - 16, 0, pilot_portrait_count - 1)];
    ui_blit(*portrait, portrait_y, portrait_x, 1);
    ui_play_sound("fe03.wav");
    return 0;
}

int scroll_callback(const ui_hotspot* spot)
{
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    // The arrow's command is the slot index the list starts from.
    roster_scroll = spot->command;
    const int top = ROSTER_LAYOUTS[roster_category].top;
    blit_background_region(top + 48, 0, 392 - top, ui_screen_width);
    // Draws the table alone: draw_headers would set roster_scroll back to 0.
    draw_table(roster_category);
    return 0;
}

int page_menu_callback(const ui_hotspot* spot)
{
    (void)spot;
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    const ui_bitmap& lit = roster_art.pages[0][1];
    int width = 0;
    // Titles differ in width, so the widest one sets the width of the strips.
    for (const auto& page : roster_art.pages)
        width = std::max(width, page[1].width);
    const int height = lit.height;
    ui_bitmap strips[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};
    // Builds one strip per look with the page titles stacked, page 3 starting at 3 * height, for
    // the drop-down to cut its entries from.
    for (int look = 0; look < 2; ++look) {
        for (int p = 0; p < roster_pages; ++p)
            ui_blit_into(&strips[look], roster_art.pages[p][look], 0, 0, height, width, p * height, 0, 1);
        strips[look].height = height * roster_pages;
        strips[look].width = width;
    }
    const int choice = ui_dropdown(strips, title_y, roster_title_x, roster_pages, 0, height, 27, 431,
        height * roster_pages + 42, width + 446);
    ui_bitmap_free(&strips[0]);
    ui_bitmap_free(&strips[1]);
    // A negative choice means none was made, and choosing the page already shown redraws nothing.
    // The strips are freed before this, as show_page does not need them.
    if (choice >= 0 && choice != roster_page)
        show_page(choice);
    return 0;
}

void draw_headers(int category)
{
    const RosterLayout& layout = ROSTER_LAYOUTS[category];
    // A new page starts at its first row, so this has to run before draw_table.
    roster_scroll = 0;
    set_text_color(ui_value_colour);
    ui_set_font(&roster_art.font);
    const int top = scaled(layout.top);
    for (int block = 0; block < layout.header_blocks; ++block) {
        for (int line = 0; line < 2; ++line) {
            // x starts over for each header line, because both lines cover the same columns.
            int x = scaled(layout.half_x[block]);
            for (int c = 0; c < column_count(layout); ++c) {
                const int kind = layout.kinds[c];
                ui_text(top + 16 * line, aligned_x(x, layout.widths[c], kind), ROSTER_COLUMN_ALIGN[kind],
                    ROSTER_COLUMN_HEADERS[kind][line]);
                x += scaled(layout.widths[c]);
            }
        }
        const float left = static_cast<float>(scaled(layout.half_x[block]));
        const float right = left + static_cast<float>(columns_width(layout));
        // Without a renderer the double rule is left out. Its lines at top + 32 and top + 34 lie
        // between the headers and the rows, which start at top + 48.
        if (renderer != nullptr) {
            renderer->drawScreenLine(left, static_cast<float>(top + 32), right, static_cast<float>(top + 32), ui_value_colour);
            renderer->drawScreenLine(left, static_cast<float>(top + 34), right, static_cast<float>(top + 34), ui_value_colour);
        }
    }
}

void draw_scroll_arrows(const RosterLayout& layout, int per_page)
{
    const int x = scaled(layout.half_x[0]) - 20;
    const int top = scaled(layout.top);
    // Two positions are enough for 40 rows at 20 per page: the lower arrow jumps to per_page, the
    // upper one back to 0. The arrow that leads nowhere is drawn without a hotspot.
    if (roster_scroll == 0) {
        ui_blit(arrow_bitmaps[0][0], top, x, 1);
        ui_button(&arrow_bitmaps[1][1], top + 16, x, 3, per_page, scroll_callback);
    } else {
        ui_button(&arrow_bitmaps[0][1], top, x, 3, 0, scroll_callback);
        ui_blit(arrow_bitmaps[1][0], top + 16, x, 1);
    }
}

void roster_draw_row(const RosterLayout& layout, const std::vector<RosterCell>& cells, int x, int y)
{
    // Ends with the shorter of cells and columns, so a mismatch cannot run past either one.
    for (std::size_t c = 0; c < cells.size() && static_cast<int>(c) < column_count(layout); ++c) {
        const int kind = layout.kinds[c];
        const bool roster_font = kind == column_title || kind == column_name || kind == column_status;
        ui_set_font(roster_font ? &roster_art.font : nullptr);
        // Colour 0 leaves the previous cell's colour in force, which is how one status colour
        // carries across a row.
        if (cells[c].colour != 0)
            set_text_color(cells[c].colour);
        ui_text(y, aligned_x(x, layout.widths[c], kind), ROSTER_COLUMN_ALIGN[kind], cells[c].text.c_str());
        x += scaled(layout.widths[c]);
    }
}

void draw_table(int category)
{
    if (gamer == nullptr)
        return;
    const RosterLayout& layout = ROSTER_LAYOUTS[category];
    // The table is redrawn on scrolling, so its old hotspots have to go first.
    ui_hotspots_reset(3, 1);
    // A spot without area whose command, -1, belongs to no officer or pilot.
    ui_hotspot* const away = ui_hotspot_add(0, 0, 0, 0, 4, -1, portrait_callback);
    away->flags |= UI_HOTSPOT_DISABLED;
    const int per_page = roster_rows_per_page(layout);
    if (per_page < layout.rows)
        draw_scroll_arrows(layout, per_page);
    // index walks the crew slots while drawn counts the rows on screen; they drift apart when
    // empty slots are skipped, and the layout follows drawn.
    int drawn = 0;
    for (int index = roster_scroll; index < layout.rows && drawn < per_page; ++index) {
        const std::vector<RosterCell> cells = roster_row(*gamer, category, index);
        if (cells.empty())
            continue;
        const int half = layout.rows_per_half != 0 && drawn >= layout.rows_per_half ? 1 : 0;
        // In category 2 the thirteenth row has drawn 12 and half 1: y = (12 - 10) * 20 + 152 + 48
        // = 240, and x = 544.
        const int y = (drawn - layout.rows_per_half * half) * layout.row_height + scaled(layout.top) + 48;
        const int x = scaled(layout.half_x[half]);
        roster_draw_row(layout, cells, x, y);
        // Officers and pilots are the two categories with portraits. The command uses the slot
        // index, not the drawn row, so skipped slots do not shift the portraits; the height less 1
        // keeps neighbouring rows apart.
        if (category <= 1) {
            ui_hotspot* const spot = ui_hotspot_add(y, x, y + layout.row_height - 1, x + columns_width(layout), 4,
                category * 16 + index, portrait_callback);
            spot->flags |= UI_HOTSPOT_HOVER;
        }
        ++drawn;
    }
    ui_set_font(nullptr);
}

void show_page(int page)
{
    roster_page = page;
    ui_hotspots_reset(2, 1);
    // Without a capital ship the title gets no drop-down, so the player stays on the statistics
    // page.
    if (gamer != nullptr && gamer->commandsCapitalShip == 1) {
        ui_hotspot* const title = ui_button(&roster_art.pages[page][1], title_y, roster_title_x, 2, 0, page_menu_callback);
        title->flags |= UI_HOTSPOT_HOVER;
    }
    blit_background_region(band_y, band_x, band_height, band_width);
    if (page == 0) {
        if (gamer == nullptr)
            return;
        draw_roster_statistics(*gamer, roster_block_statistics, statistics_y, statistics_left, statistics_right);
        // Medals are drawn for castes 0 to 2; for other values the right half stays empty.
        if (gamer->caste >= 0 && gamer->caste <= 2)
            draw_roster_statistics(*gamer, roster_block_medals, statistics_y, medals_left, medals_right);
        if (gamer->commandsCapitalShip == 1)
            draw_crew_totals(*gamer);
        return;
    }
    roster_category = page - 1;
    // Forgets the last portrait, which the wiped band no longer shows; otherwise the same command
    // on the new page would draw nothing.
    roster_portrait = -1;
    draw_headers(roster_category);
    draw_table(roster_category);
}

}  // namespace

int roster_screen()
{
    load_screen_bitmaps("locbak.bmp", "ros-on.bmp");
    set_text_color(ui_label_colour);
    for (int p = 0; p < roster_pages; ++p) {
        for (int look = 0; look < 2; ++look) {
            char name[32];
            // Page, then look: page 3 loads ros30.bmp and ros31.bmp.
            std::snprintf(name, sizeof name, "ros%d%d.bmp", p, look);
            ui_bitmap_load(name, &roster_art.pages[p][look]);
        }
    }
    load_pilot_portraits();
    ui_font_create(&roster_art.font);
    ui_hotspots_reset(1, 1);
    show_page(0);
    // Blocks while the callbacks switch pages and scroll; the art has to stay loaded until it
    // returns.
    const int result = ui_wait_command();
    return_screen = active_screen;
    // The hotspots are dropped before free_art, since the title button was made from a bitmap in
    // roster_art.
    ui_hotspots_reset(1, 1);
    free_art();
    ui_set_font(nullptr);
    return result;
}
