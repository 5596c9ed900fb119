// The TACTICAL loadout's cargo sub-page: the goods of a category moved one unit at a time between
// the ship's cargo and a shuttle, a ground vehicle or the transporter stage, everything unloaded
// at once, and the vehicle and drone a shuttle carries.
#include "computers/tactical_subpages.h"

#include <cstdio>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/craft_entries.h"
#include "computers/craft_systems.h"
#include "computers/item_categories.h"
#include "computers/page_frame.h"
#include "computers/tactical_cargo_rules.h"
#include "computers/tactical_menus.h"
#include "computers/tactical_panels.h"
#include "computers/tradcom.h"
#include "computers/tradcom_rules.h"
#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"

namespace {

// Rows on one page, and also the step of the scroll arrows.
constexpr int cargo_rows = 16;
constexpr int cargo_row_top = 200;
constexpr int cargo_row_step = 24;
constexpr int cargo_button_y = 100;
constexpr int cargo_button_x = 267;
constexpr int carried_x = 880;
constexpr int carried_vehicle_y = 158;
constexpr int carried_drone_y = 224;
constexpr int drone_menu_rows = 5;
constexpr uint32_t cargo_dim_colour = 0xFF5A5F64;
// Up to sixteen vehicles after the empty entry.
constexpr int carried_menu_size = 17;

// Copies of the selected craft, taken when tactical_cargo_page runs. The click handlers act on
// these, so a new selection reaches them only once the page is drawn again.
int cargo_kind = 2;
int cargo_index = 0;

bool cargo_usable()
{
    return craft_operational(cargo_kind, cargo_index);
}

// Declared ahead because cargo_row hands these to its arrows, while they in turn redraw the row.
int load_clicked(const ui_hotspot* spot);
int unload_clicked(const ui_hotspot* spot);

// A full draw paints the counts, the name and the arrows; a refresh repaints only the two counts.
// The item bounds must already be set by full_header.
void cargo_row(int row, bool refresh)
{
    // Rows count from the scrolled first item: with the list starting at 100, row 3 is item 103.
    // Rows past the category's last item draw nothing.
    const int item = item_list_first + row;
    if (item > item_list_last)
        return;
    const int y = cargo_row_top + cargo_row_step * row;
    const int ship = gamer->itemCount(item);
    const int craft = storage_item_count(cargo_kind, cargo_index, item);
    const bool held = ship != 0 || craft != 0;
    if (refresh) {
        // Clears just the number columns: 46 + 130 ends at 176, where the name begins, and 484 +
        // 61 ends at 545, short of the arrow at 547.
        blit_background_region(y, 46, 15, 130);
        blit_background_region(y, 484, 15, 61);
    } else {
        blit_background_region(y, 46, 15, 538);
    }
    // On a full draw a device that neither side holds leaves its row blank, where other categories
    // show dim zeros.
    if (!held && item_category == devices_category)
        return;
    ui_set_font(nullptr);
    set_text_color(held ? ui_value_colour : cargo_dim_colour);
    char number[16];
    std::snprintf(number, sizeof number, "%d", ship);
    ui_text_right(y, 96, number);
    if (!refresh)
        ui_text_left(y, 176, item_defs != nullptr ? item_defs[item].name : "");
    std::snprintf(number, sizeof number, "%d", craft);
    ui_text_right(y, 544, number);
    // Only a full draw adds arrows, since those from it are still in place on a refresh. If the
    // goods run out meanwhile the arrows stay, and load_unit and unload_unit then move nothing.
    if (!refresh && held && cargo_usable()) {
        ui_button(&arrow_bitmaps[0][1], y, 547, 3, row, load_clicked);
        ui_button(&arrow_bitmaps[1][1], y, 564, 3, row, unload_clicked);
    }
}

void after_move(int row)
{
    cargo_row(row, true);
    tactical_cargo_panel(true, cargo_kind, cargo_index);
}

int load_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Null covers both a moved unit and an empty stock, so only a true refusal is announced; the
    // row is repainted in either case.
    if (const char* const refusal = load_unit(cargo_kind, cargo_index, item_list_first + spot->command))
        tradcom_message(text_lookup(refusal));
    after_move(spot->command);
    return 0;
}

int unload_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Gives no reason when nothing moves; the counts simply stay the same.
    unload_unit(cargo_kind, cargo_index, item_list_first + spot->command);
    after_move(spot->command);
    return 0;
}

int unload_all_clicked(const ui_hotspot*)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // The goods move inside this call, which returns a key in every case, so the lookup needs no
    // null test. Any row may have changed, hence the redraw of the whole list.
    tradcom_message(text_lookup(unload_all_goods(cargo_kind, cargo_index)));
    tactical_cargo_page(item_category, false);
    return 0;
}

int cargo_scroll_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // The command is +16 or -16. No clamp is needed here because cargo_page_buttons offers the up
    // arrow only past the category's start.
    item_list_first = static_cast<int16_t>(item_list_first + spot->command);
    tactical_cargo_page(item_category, false);
    return 0;
}

int cargo_category_clicked(const ui_hotspot*)
{
    if (ui_mouse_buttons == 0)
        return 0;
    const int chosen = tactical_picture_menu(item_category_bitmaps, item_category_pictures, 1, cargo_button_y, cargo_button_x);
    // A negative result or the category already shown changes nothing; a new one also takes the
    // list back to its first item.
    if (chosen >= 0 && chosen != item_category)
        tactical_cargo_page(chosen, true);
    return 0;
}

void full_header(int category)
{
    item_category = static_cast<int16_t>(category);
    item_list_first = ITEM_CATEGORY_START[category];
    // The table needs an entry after the last category: starts of 100 and 140 make a list of items
    // 100 to 139.
    item_list_last = static_cast<int16_t>(ITEM_CATEGORY_START[category + 1] - 1);
    blit_background_region(100, 25, 349, 375);
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    ui_text_left(158, 46, text_lookup("TACTICAL_INSTOCK"));
    ui_text_left(158, 176, text_lookup("TACTICAL_ITEM"));
    ui_text_right(158, 544, craft_entry_name(cargo_kind, cargo_index));
    if (renderer != nullptr) {
        renderer->drawScreenLine(46, 172, 544, 172, ui_value_colour);
        renderer->drawScreenLine(46, 174, 544, 174, ui_value_colour);
    }
}

void cargo_page_buttons(int report)
{
    // Must run before the rows are drawn, because their arrows are registered under the same 3.
    // The shuttle's carried places use 4 and are reset on their own.
    ui_hotspots_reset(3, 1);
    ui_bitmap& unload = subpage_art.unload_all[craft_holds_goods(cargo_kind, cargo_index) ? 1 : 0];
    // A report of 2 from handle_unit_destroyed leaves the picture without a click handler.
    if (report == 2)
        ui_blit(unload, 619, cargo_button_x, 1);
    else
        ui_button(&unload, 619, cargo_button_x, 3, 0, unload_all_clicked);
    ui_button(&item_category_bitmaps[item_category][1], cargo_button_y, cargo_button_x, 3, item_category,
        cargo_category_clicked)->flags = UI_HOTSPOT_HOVER;
    if (item_list_first > ITEM_CATEGORY_START[item_category])
        ui_button(&arrow_bitmaps[0][1], 153, 615, 3, -cargo_rows, cargo_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[0][0], 153, 615, 1);
    if (item_list_first + cargo_rows < item_list_last)
        ui_button(&arrow_bitmaps[1][1], 169, 615, 3, cargo_rows, cargo_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[1][0], 169, 615, 1);
}

// --- a shuttle's carried vehicle and drone ---

void shuttle_carriers();

bool shuttle_usable()
{
    return craft_operational(2, cargo_index);
}

void carried_message(bool drone, int craft, const char* key)
{
    char text[96];
    if (drone) {
        std::snprintf(text, sizeof text, "DRONE  %d  %s", craft + 1, text_lookup(key));
    } else {
        const AssetClass* const asset = craft_class_of(3, craft);
        std::snprintf(text, sizeof text, "%s %s", asset != nullptr ? asset->className() : "", text_lookup(key));
    }
    tradcom_message(text);
}

// Row 0 empties the place, row r carries vehicle or drone r - 1.
void choose_carried(bool drone, int row)
{
    // The drone's index is kept in team. The reference lets one piece of code empty either place.
    uint8_t& carried = drone ? gamer->shuttles[cargo_index].team : gamer->shuttles[cargo_index].vehicle;
    if (row == 0) {
        if (carried != carried_none) {
            // The message names the craft from its index, so it must come before the index is
            // cleared.
            carried_message(drone, carried, "TACTICAL_UNLOADED");
            carried = carried_none;
        }
        return;
    }
    const int craft = row - 1;
    if (!system_selectable(drone ? 5 : 3, craft)) {
        carried_message(drone, craft, "TACTICAL_AVAILABLE");
        return;
    }
    if (const char* const refusal = drone ? carry_drone(cargo_index, craft) : carry_vehicle(cargo_index, craft))
        tradcom_message(text_lookup(refusal));
    else
        carried_message(drone, craft, "TACTICAL_LOADED");
}

int carried_menu(bool drone, int y)
{
    ui_bitmap rows[carried_menu_size][2];
    rows[0][0] = subpage_art.none[0];
    rows[0][1] = subpage_art.none[1];
    // The drone menu's five rows include the empty entry, which leaves four drones.
    const int craft = drone ? drone_menu_rows - 1 : bay_count(3);
    int count = 1;
    // Row numbers are craft index + 1, as choose_carried expects. The cap stops at 17 rows: of 20
    // vehicles, 0 to 15 would be offered.
    for (int n = 0; n < craft && count < carried_menu_size; ++n, ++count) {
        rows[count][0] = craft_button_bitmaps[n][0];
        rows[count][1] = craft_button_bitmaps[n][1];
    }
    return tactical_picture_menu(rows, count, 0, y, carried_x);
}

int carried_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0 || !shuttle_usable())
        return 0;
    const bool drone = spot->command != 0;
    const int row = carried_menu(drone, drone ? carried_drone_y : carried_vehicle_y);
    // A menu left without a choice changes nothing, yet the panel and both buttons are redrawn.
    if (row >= 0)
        choose_carried(drone, row);
    tactical_cargo_panel(false, cargo_kind, cargo_index);
    shuttle_carriers();
    return 0;
}

void carried_button(int carried, int y, int command)
{
    const bool live = system_selectable(2, cargo_index);
    // An index with no button picture of its own falls back to the picture for an empty place.
    ui_bitmap* const pair = carried < craft_button_count ? craft_button_bitmaps[carried] : subpage_art.none;
    blit_background_region(y, carried_x, pair[1].height, pair[1].width);
    if (live)
        ui_button(&pair[1], y, carried_x, 4, command, carried_clicked)->flags = UI_HOTSPOT_HOVER;
    else
        ui_blit(pair[0], y, carried_x, 1);
}

void shuttle_carriers()
{
    // Comes before the buttons, so that they do not show a craft that is already destroyed.
    drop_destroyed_carried(cargo_index);
    ui_hotspots_reset(4, 1);
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    ui_text_left(168, 710, text_lookup("TACTICAL_CRAFTLOADED"));
    ui_text_left(233, 710, text_lookup("TACTICAL_DRONELOADED"));
    const SC_CLASS& shuttle = gamer->shuttles[cargo_index];
    // The last argument becomes the hotspot's command, which carried_clicked reads as 0 for the
    // vehicle and 1 for the drone.
    carried_button(shuttle.vehicle, carried_vehicle_y, 0);
    carried_button(shuttle.team, carried_drone_y, 1);
}

}  // namespace

// The category counts only on a full draw, which sets the item range and header. Otherwise the
// range stays as it is, so scrolling can change the first item beforehand.
void tactical_cargo_page(int category, bool full)
{
    cargo_kind = selected_craft_kind;
    cargo_index = selected_craft_index;
    const int report = handle_unit_destroyed(cargo_kind, cargo_index, subpage_cargo);
    if (full)
        full_header(category);
    else
        blit_background_region(200, 40, 419, 600);
    cargo_page_buttons(report);
    for (int row = 0; row < cargo_rows; ++row)
        cargo_row(row, false);
    tactical_cargo_panel(true, cargo_kind, cargo_index);
    if (cargo_kind == 2)
        shuttle_carriers();
}
