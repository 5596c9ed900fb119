// The TRADCOM screen's entry, its tabs, the trade list with its category menu, rows and details,
// and the buy and sell buttons.
#include "computers/tradcom.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "computers/computer_pages.h"
#include "computers/craft_systems.h"
#include "computers/logistix_repair.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "computers/tradcom_rules.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_tooltip.h"
#include "render/gfx.h"
#include "ship/gamer.h"
#include "ship/screens.h"

// Filled by tradcom_load_art and released by tradcom_free_art; the drawing functions here use its
// pictures and fonts only between the two.
TradcomArt tradcom_art;

namespace {

constexpr int trade_tab = 0;
constexpr int planet_tab = 1;
// Command of the hotspots without an area of their own; it is negative so that it cannot be taken
// for a tab or a row.
constexpr int catch_all = -1;
constexpr int rows_per_page = 15;
constexpr int row_top = 176;
constexpr int row_height = 24;
constexpr int list_left = 88;
constexpr int list_right = 928;
constexpr int price_right = 454;
constexpr int held_right = 624;
constexpr int buy_x = 659;
constexpr int sell_x = 736;
constexpr int category_y = 64;
constexpr int category_x = 368;
constexpr uint32_t dim_row_colour = 0xFF5A5F64;
constexpr int buy_button = 0;
constexpr int sell_button = 1;
constexpr int hire_button = 2;

// Item now shown in the details panel, -1 for none. Set it to -1 to make the next call for an item
// draw again even if the id is the same.
int32_t described_item = -1;

// Hotspot callbacks also run when the pointer merely moves over a spot, so each one that acts on a
// press tests this first.
bool clicked()
{
    return ui_mouse_buttons != 0;
}

// Buttons carry a row number, not an item id. The item is worked out from the list position when
// needed: with item_list_first at 416, row 3 is item 419.
int row_item(int row)
{
    return item_list_first + row;
}

const char* item_name(int item)
{
    return item_defs != nullptr ? item_defs[item].name : "";
}

void draw_head_line(int y)
{
    if (renderer != nullptr)
        renderer->drawScreenLine(list_left, static_cast<float>(y), list_right, static_cast<float>(y), 0xFFFFFFFF);
}

// Clears the whole list area, heads and rows together, so the rows have to be drawn after it. The
// third column shows the ship's personnel for the personnel list and otherwise the holdings of the
// selected craft, under that craft's name.
void draw_list_heads()
{
    blit_background_region(64, 88, 496, 888);
    set_text_color(0xFFFFFFFF);
    ui_set_font(&tradcom_art.trade_font);
    ui_text_left(129, list_left, text_lookup("TRADCOM_IDESCRIPTION"));
    ui_text_right(129, price_right, text_lookup("TRADCOM_IPRICE"));
    if (item_category == personnel_category) {
        ui_text_right(115, held_right, text_lookup("TRADCOM_CURRENT"));
        ui_text_right(129, held_right, text_lookup("TRADCOM_PERSONNEL"));
    } else {
        ui_text_right(115, held_right, craft_entry_name(selected_craft_kind, selected_craft_index));
        ui_text_right(129, held_right, text_lookup("TRADCOM_IQTY"));
    }
    ui_text_right(115, list_right, text_lookup("TRADCOM_STATION"));
    ui_text_right(129, list_right, text_lookup("TRADCOM_IQTY"));
    draw_head_line(143);
    draw_head_line(145);
}

// Personnel pictures are kept apart from the categories array, which is loaded for categories 0 to
// 6 only.
ui_bitmap& category_picture(int category, int lit)
{
    return category == personnel_category ? tradcom_art.personnel[lit] : tradcom_art.categories[category][lit];
}

void add_scroll_arrows()
{
    const int first = category_first_item(item_category);
    // The up arrow is live only when the list has moved past the category's first item. Its
    // command is the signed step, here -15, that tradcom_scroll adds to the list position.
    // Otherwise a plain picture without a hotspot takes its place.
    if (item_list_first > first)
        ui_button(&arrow_bitmaps[0][1], 171, 63, 3, -rows_per_page, tradcom_scroll);
    else
        ui_blit(arrow_bitmaps[0][0], 171, 63, 1);
    if (item_list_first + rows_per_page < item_list_last)
        ui_button(&arrow_bitmaps[1][1], 187, 63, 3, rows_per_page, tradcom_scroll);
    else
        ui_blit(arrow_bitmaps[1][0], 187, 63, 1);
}

void add_row_button(int picture, int lit, int y, int x, int row, ui_callback callback)
{
    // The row number goes in as the hotspot's command, which is how the buy and sell callbacks
    // know their row.
    ui_button(&tradcom_art.row_buttons[picture][lit], y, x, 3, row, callback)->flags = UI_HOTSPOT_HOVER;
}

// Updates what a trade of one unit changes: the row, the finances, the bay panel and the details.
// The row is drawn in refresh mode, which leaves its button hotspots in place, as this runs from
// the callback of one of them.
void redraw_after_trade(int row)
{
    tradcom_draw_row(row, 1);
    set_text_color(ui_value_colour);
    ui_set_font(nullptr);
    logistix_draw_finances();
    tradcom_draw_bay_panel();
    // The same item is still described, so without this reset the details call would return at
    // once and keep the old figures.
    described_item = -1;
    tradcom_draw_item_details(row_item(row));
}

// Both lists of the category menu's images: rows of the category pictures, one row more than the
// entries.
void compose_menu(const int* categories, int count, int height, int width, ui_bitmap (&images)[2])
{
    for (int lit = 0; lit < 2; ++lit) {
        // Builds two images, unlit and lit, with entry i starting at i * height. With 7 entries
        // and a height of 21, each image is 168 high and its last 21 lines stay free of pictures.
        // The caller frees both.
        ui_subscreen_create(&images[lit], nullptr, height * (count + 1), width);
        for (int i = 0; i < count; ++i) {
            const ui_bitmap& picture = category_picture(categories[i], lit);
            ui_blit_into(&images[lit], picture, 0, 0, picture.height, picture.width, i * height, 0, 0);
        }
    }
}

}  // namespace

void tradcom_load_art()
{
    ui_font_create(&tradcom_art.planet_font);
    ui_font_create(&tradcom_art.trade_font);
    ui_bitmap_load("slider05.bmp", &tradcom_art.slider_frame);
    ui_bitmap_load("slider06.bmp", &tradcom_art.slider_fill);
    ui_bitmap_load("lxbut80.bmp", &tradcom_art.personnel[0]);
    ui_bitmap_load("lxbut81.bmp", &tradcom_art.personnel[1]);
    char name[32];
    for (int c = 0; c < personnel_category; ++c) {
        for (int lit = 0; lit < 2; ++lit) {
            // The file number is the category plus one: category 0 loads lxbut10.bmp and
            // lxbut11.bmp, and category 6 loads lxbut70.bmp and lxbut71.bmp. The second digit is
            // the lit state.
            std::snprintf(name, sizeof name, "lxbut%d%d.bmp", c + 1, lit);
            ui_bitmap_load(name, &tradcom_art.categories[c][lit]);
        }
    }
    for (int b = 0; b < 3; ++b) {
        for (int lit = 0; lit < 2; ++lit) {
            // The first digit matches buy_button, sell_button and hire_button, so those constants
            // index both the files and the array.
            std::snprintf(name, sizeof name, "tcbut%d%d.bmp", b, lit);
            ui_bitmap_load(name, &tradcom_art.row_buttons[b][lit]);
        }
    }
}

void tradcom_free_art()
{
    for (auto& pair : tradcom_art.categories) {
        ui_bitmap_free(&pair[0]);
        ui_bitmap_free(&pair[1]);
    }
    ui_font_free(&tradcom_art.planet_font);
    ui_font_free(&tradcom_art.trade_font);
    // The font last selected may be one of the two just freed, so the selection is dropped before
    // anything else draws text.
    ui_set_font(nullptr);
    ui_bitmap_free(&screen_bitmap);
    ui_bitmap_free(&tradcom_art.slider_frame);
    ui_bitmap_free(&tradcom_art.slider_fill);
    ui_bitmap_free(&tradcom_art.personnel[0]);
    ui_bitmap_free(&tradcom_art.personnel[1]);
    for (auto& pair : tradcom_art.row_buttons) {
        ui_bitmap_free(&pair[0]);
        ui_bitmap_free(&pair[1]);
    }
}

// Runs the screen from entry to exit. The art has to be loaded before the first page is drawn, and
// it is freed only after ui_wait_command has returned and the hotspots that use it are reset.
int tradcom_screen()
{
    set_screen_background("tra-trad.bmp");
    ui_hotspots_reset(1, 1);
    if (gamer != nullptr) {
        gamer->recomputeBays();
        // The search comes before the page is drawn, so the list shows the holdings that are left
        // after it.
        tradcom_contraband_search();
    }
    tradcom_load_art();
    // The tabs are added once, at level 1. Changing pages resets the hotspots with 2 and does not
    // add the tabs again.
    ui_hotspot_add(684, 84, 736, 217, 1, trade_tab, tradcom_tab_clicked)->flags = UI_HOTSPOT_HOVER;
    ui_hotspot_add(684, 217, 736, 352, 1, planet_tab, tradcom_tab_clicked)->flags = UI_HOTSPOT_HOVER;
    ui_hotspot_add(0, 0, 0, 0, 1, catch_all, tradcom_tab_clicked)->flags = UI_HOTSPOT_DISABLED;
    tradcom_show_trade_page(0);
    const int result = ui_wait_command();
    ui_hotspots_reset(1, 1);
    tradcom_free_art();
    return_screen = active_screen;
    return result;
}

int tradcom_tab_clicked(const ui_hotspot* spot)
{
    // Without a hotspot the trade page is shown again on the background already loaded.
    if (spot == nullptr) {
        tradcom_show_trade_page(0);
        return 0;
    }
    set_hover_region(spot);
    // The hover region is updated for every spot, but only a press on an active tab goes on to
    // change the page.
    if (spot->command == catch_all || spot->active == 0 || !clicked())
        return 0;
    if (spot->command == planet_tab)
        tradcom_show_info_page();
    else
        tradcom_show_trade_page(1);
    return 0;
}

// Shows the trade list from its start, on category 2 for the castes that open on weapons and on
// category 0 for the others. The background is loaded again when coming from another page, since
// the info page replaces it.
void tradcom_show_trade_page(int redraw_background)
{
    if (redraw_background != 0)
        set_screen_background("tra-trad.bmp");
    ui_hotspots_reset(2, 1);
    tradcom_show_category(tradcom_opens_on_weapons() ? 2 : 0, 1);
}

void tradcom_show_info_page()
{
    ui_hotspots_reset(2, 1);
    set_screen_background("tra-info.bmp");
    tradcom_draw_planet_info();
}

// With full set, switches to the category, moves to its first item and redraws the heads. With
// full at 0, it keeps item_category and the list position and clears only the rows, which is what
// scrolling needs; the category argument is then not used.
void tradcom_show_category(int category, int full)
{
    // Must run before the rows are drawn, because they print these counts next to the held units.
    count_installed_components();
    if (full != 0) {
        item_category = static_cast<int16_t>(category);
        item_list_first = static_cast<int16_t>(category_first_item(category));
        item_list_last = static_cast<int16_t>(category_last_item(category));
        draw_list_heads();
    } else {
        blit_background_region(176, 88, 384, 872);
    }
    // The credits line lies inside the list area: it is drawn once the area is cleared.
    ui_set_font(nullptr);
    if (gamer != nullptr)
        logistix_draw_finances();
    tradcom_draw_bay_panel();
    described_item = -1;
    // Drops the buttons of the former rows; without this they would pile up with each scroll,
    // since every row adds its own again below.
    ui_hotspots_reset(2, 1);
    ui_button(&category_picture(item_category, 1), category_y, category_x, 2, item_category, tradcom_category_menu);
    add_scroll_arrows();
    for (int row = 0; row < rows_per_page; ++row)
        tradcom_draw_row(row, 0);
    ui_hotspot_add(0, 0, 0, 0, 3, catch_all, tradcom_row_hover)->flags = UI_HOTSPOT_DISABLED;
}

int tradcom_scroll(const ui_hotspot* spot)
{
    if (!clicked())
        return 0;
    // The command is -15 or 15. The position is changed first because the redraw with full at 0
    // works from item_list_first.
    item_list_first = static_cast<int16_t>(item_list_first + spot->command);
    tradcom_show_category(item_category, 0);
    return 0;
}

int tradcom_category_menu(const ui_hotspot* spot)
{
    if (!clicked() || spot == nullptr)
        return 0;
    int categories[item_category_count];
    const int count = tradcom_menu_categories(categories);
    // All entries use the height of the first category's lit picture plus one line, which leaves a
    // gap between them.
    const int height = tradcom_art.categories[0][1].height + 1;
    int width = 0;
    for (int c = 0; c < personnel_category; ++c)
        width = width > tradcom_art.categories[c][1].width ? width : tradcom_art.categories[c][1].width;
    ui_bitmap images[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};
    compose_menu(categories, count, height, width, images);
    const int chosen = ui_dropdown(images, category_y, category_x, count, 0, height, 59, 363,
        category_y + height + 10, category_x + width + 10);
    ui_bitmap_free(&images[0]);
    ui_bitmap_free(&images[1]);
    // A result outside the entries means that nothing was picked. Picking the category already on
    // show is ignored too, so the list keeps its scroll position.
    if (chosen < 0 || chosen >= count || categories[chosen] == item_category)
        return 0;
    tradcom_show_category(categories[chosen], 1);
    return 0;
}

void tradcom_draw_row(int row, int refresh)
{
    const int item = row_item(row);
    // Rows past the end of a short list stay blank and get no buttons, so nothing there can be
    // bought.
    if (item > item_list_last || gamer == nullptr)
        return;
    const int y = row_top + row_height * row;
    const int stock = gamer->marketStock(item);
    const int held = storage_item_count(selected_craft_kind, selected_craft_index, item);
    // A row is lit when the market has the item or the selected storage holds it; it is dim only
    // when both counts are 0.
    const int lit = stock != 0 || held != 0 ? 1 : 0;
    if (refresh == 0) {
        blit_background_region(y, list_left, row_height, 841);
        if (item_category == personnel_category) {
            add_row_button(hire_button, lit, y, buy_x, row, tradcom_buy);
        } else {
            add_row_button(buy_button, lit, y, buy_x, row, tradcom_buy);
            add_row_button(sell_button, lit, y, sell_x, row, tradcom_sell);
        }
    } else {
        // A refresh restores two strips, one on each side of the buttons, so their pictures and
        // hotspots stay as they are. The left strip runs from 88 through 624, a width of 537, and
        // the right one from the edge of the sell button through 928.
        blit_background_region(y, list_left, row_height, held_right + 1 - list_left);
        const int right_of_sell = sell_x + tradcom_art.row_buttons[sell_button][0].width;
        blit_background_region(y, right_of_sell, row_height, list_right + 1 - right_of_sell);
    }
    ui_set_font(nullptr);
    set_text_color(lit != 0 ? ui_value_colour : dim_row_colour);
    char text[32];
    std::snprintf(text, sizeof text, "%d", stock);
    ui_text_right(y + 2, list_right, text);
    ui_text_left(y + 2, list_left, item_name(item));
    std::snprintf(text, sizeof text, "%" PRIu32, static_cast<uint32_t>(gamer->marketPrice(item)));
    ui_text_right(y + 2, price_right, text);
    // With 2 units fitted and 5 held the column reads "2/5"; with none fitted it reads "5".
    if (installed_components[item] > 0)
        std::snprintf(text, sizeof text, "%d/%d", installed_components[item], held);
    else
        std::snprintf(text, sizeof text, "%d", held);
    ui_text_right(y + 2, held_right, text);
}

int tradcom_row_hover(const ui_hotspot* spot)
{
    // An inactive spot passes -1, which clears the panel when an item was described.
    tradcom_draw_item_details(spot->active != 0 ? row_item(spot->command) : -1);
    return 0;
}

void tradcom_message(const char* text)
{
    const int width = renderer != nullptr ? renderer->textWidth(text, static_cast<int>(std::strlen(text))) : 0;
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    // Half the text's width is taken off 275.2 to centre the message there: a width of 100 starts
    // it at 225.
    ui_tooltip(660, static_cast<int>(275.2 - width / 2.0), text);
}

int tradcom_buy(const ui_hotspot* spot)
{
    // The details follow the pointer, so they are drawn before the press is tested and appear on
    // hover alone.
    tradcom_draw_item_details(row_item(spot->command));
    if (!clicked())
        return 0;
    const char* const refusal = tradcom_buy_item(row_item(spot->command));
    if (refusal != nullptr) {
        // A refused purchase has changed nothing, so only the message is shown and the row is not
        // redrawn.
        tradcom_message(text_lookup(refusal));
        return 0;
    }
    redraw_after_trade(spot->command);
    return 0;
}

// Works like tradcom_buy, with the sale's own refusals. Personnel rows have no sell button and do
// not lead here.
int tradcom_sell(const ui_hotspot* spot)
{
    tradcom_draw_item_details(row_item(spot->command));
    if (!clicked())
        return 0;
    const char* const refusal = tradcom_sell_item(row_item(spot->command));
    if (refusal != nullptr) {
        tradcom_message(text_lookup(refusal));
        return 0;
    }
    redraw_after_trade(spot->command);
    return 0;
}

void tradcom_draw_item_details(int item)
{
    // Hovering calls this repeatedly; stopping here for an unchanged item avoids clearing and
    // redrawing the panel each time.
    if (item == described_item)
        return;
    described_item = item;
    blit_background_region(560, 544, 160, 464);
    if (item < 0 || item >= item_def_count || item_defs == nullptr || gamer == nullptr)
        return;
    const ItemDef& definition = item_defs[item];
    const bool personnel = item_category == personnel_category;
    ui_set_font(&tradcom_art.trade_font);
    set_text_color(ui_value_colour);
    int y = 560;
    ui_text_left(y, 544, text_lookup(personnel ? "TRADCOM_CREWTYPE" : "TRADCOM_IITEM"));
    ui_text_right(y, 784, definition.name);
    y += 14;
    char text[48];
    const auto price = static_cast<uint32_t>(gamer->marketPrice(item));
    // The first figure is what the player would get for a unit, the second what he would pay.
    std::snprintf(text, sizeof text, "%" PRId64 "/%" PRIu32, item_sell_price(item), price);
    ui_text_left(y, 544, text_lookup(personnel ? "TRADCOM_CREWHIREFEE" : "TRADCOM_ITEMPRICE"));
    ui_text_right(y, list_right, text);
    y += 22;
    static constexpr const char* bay_keys[] = {
        "TRADCOM_CBAY1", "TRADCOM_CBAY2", "TRADCOM_WBAY1", "TRADCOM_WBAY2", "TRADCOM_CREWQTRS"};
    const int bay = item_bay_kind(definition);
    // Kinds 0 to 4 have their own text, and higher ones read as the fuel tank text, except that
    // items 168 and 225 of kind 5 get keys of their own.
    const char* place = bay < 5 ? bay_keys[bay] : "TRADCOM_FTANK";
    if (bay == 5 && item == 168)
        place = "TRADCOM_FCBAY";
    else if (bay == 5 && item == 225)
        place = "TRADCOM_SCBAY";
    ui_text_left(y, 544, text_lookup(personnel ? "TRADCOM_CREWASSIGNMENT" : "TRADCOM_ISTORAGELOC"));
    ui_text_right(y, list_right, text_lookup(place));
    y += 22;
    // Lines left out take no space, because y advances only with a line that is drawn. The type
    // code is at 640 for goods, below the pack size at 618, but at 618 for personnel.
    if (!personnel) {
        std::snprintf(text, sizeof text, "%d", item_pack_size(definition));
        ui_text_left(y, 544, text_lookup("TRADCOM_IDISP"));
        ui_text_right(y, list_right, text);
        y += 22;
    }
    if (definition.item_type[0] != '\0') {
        ui_text_left(y, 544, text_lookup("TRADCOM_ITECH"));
        ui_text_right(y, list_right, definition.typeCode());
        y += 22;
    }
    if (definition.system_component[0] != '\0') {
        ui_text_left(y, 544, text_lookup("TRADCOM_ISYSTEM"));
        ui_text_right(y, list_right, definition.system_component);
    }
}
