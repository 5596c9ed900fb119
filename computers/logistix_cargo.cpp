// The LOGISTIX cargo and loadout pages: one item list with the amounts the player's storage holds,
// the bays' free room, the hidden cargo pod aboard the capital ship and the weapon mounts of a
// fighter or ground vehicle.
#include <cstdio>

#include "computers/craft_bays.h"
#include "computers/device_names.h"
#include "computers/logistix.h"
#include "computers/logistix_cargo_rules.h"
#include "computers/logistix_storage.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "computers/item_categories.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "draw/g2d_shapes.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"

namespace {

// Rows start every 15 pixels from 240, so the last of the 21 listed rows begins at 540 and ends at
// 555.
constexpr int list_top = 240;
constexpr int list_row_height = 15;
constexpr int detail_top = 440;
constexpr int detail_left = 544;
constexpr int bay_label_top = 120;
constexpr int bay_row_step = 25;
constexpr uint32_t held_colour = 0xFFAAAAAA;
constexpr uint32_t none_colour = 0xFF55FF55;

// Each value is both the button's index in page_buttons, and so the number in its lxrb file name,
// and the command its hot spot carries. Renumbering one means changing the art too.
enum PodButton { pod_all = 1, pod_jettison = 2, pod_return = 3 };

ui_bitmap category_buttons[item_category_count][2] = {};
ui_bitmap page_buttons[4] = {};
ui_bitmap bay_bar_frame = {0, 0, -1, 0};
ui_bitmap bay_bar_fill = {0, 0, -1, 0};

// One row per craft class 0 to 3. A null label ends the row, so the loops over bays stop there and
// no gap may come before a real label.
constexpr const char* bay_labels[4][4] = {
    {"CARGO BAY 1:", "CARGO BAY 2:", "WEAPON BAY 1:", "WEAPON BAY 2:"},
    {"WEAPON BAY", nullptr, nullptr, nullptr},
    {"CARGO BAY", "DRONE", nullptr, nullptr},
    {"CARGO BAY", "WEAPON BAY", nullptr, nullptr},
};
// Which bays have a bar, by craft class.
constexpr bool bay_present[4][4] = {
    {true, true, true, true}, {true, false, false, false}, {true, true, false, false}, {true, true, false, false}};

int row_y(int row)
{
    return list_top + list_row_height * row;
}

// The result indexes the four-row tables above, so a class outside 0 to 3 is taken as 0.
int player_craft_class()
{
    const int craft = craft_class();
    return craft >= 0 && craft < 4 ? craft : 0;
}

// Capacity of a bay of the player's own storage, whatever craft the pages show.
int own_bay_capacity(int bay)
{
    // bay_capacity is told only the bay, so the craft goes in through the shared selection. The
    // old selection is put back afterwards; without that the craft page would come back to another
    // craft than the one chosen there.
    const int kind = selected_craft_kind;
    const int index = selected_craft_index;
    selected_craft_kind = player_craft_class();
    selected_craft_index = selected_craft_kind == 0 ? -1 : gamer->craftIndex;
    const int capacity = bay_capacity(bay);
    selected_craft_kind = kind;
    selected_craft_index = index;
    return capacity;
}

// Device names come first, then the item table. An id outside the table, such as the no_item that
// loadout_item gives for a bad index, yields an empty string, so the result can be drawn without a
// check.
const char* cargo_item_name(int item)
{
    if (const char* const device = special_device_name(item))
        return device;
    return item >= 0 && item < item_def_count ? item_defs[item].name : "";
}

void load_cargo_art()
{
    char name[32];
    // File names count categories from 1 while the array counts from 0: category 4 lit is
    // lxbut51.bmp and lands in category_buttons[4][1].
    for (int category = 0; category < item_category_count; ++category) {
        for (int lit = 0; lit < 2; ++lit) {
            std::snprintf(name, sizeof name, "lxbut%d%d.bmp", category + 1, lit);
            ui_bitmap_load(name, &category_buttons[category][lit]);
        }
    }
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "lxrb%d.bmp", i);
        ui_bitmap_load(name, &page_buttons[i]);
    }
    ui_bitmap_load("slider05.bmp", &bay_bar_frame);
    ui_bitmap_load("slider06.bmp", &bay_bar_fill);
}

void free_cargo_art()
{
    for (auto& pair : category_buttons) {
        ui_bitmap_free(&pair[0]);
        ui_bitmap_free(&pair[1]);
    }
    for (ui_bitmap& button : page_buttons)
        ui_bitmap_free(&button);
    ui_bitmap_free(&bay_bar_frame);
    ui_bitmap_free(&bay_bar_fill);
}

// Prints selected_amount, so a caller has to update that first. The old figure is erased from 817
// to 857, the column the new one is right-aligned to.
void draw_amount()
{
    blit_background_region(480, 817, 25, 40);
    char text[16];
    std::snprintf(text, sizeof text, "%d", selected_amount);
    set_text_color(none_colour);
    ui_text_right(480, 857, text);
}

void draw_bay_labels(bool cargo_page)
{
    const int craft = player_craft_class();
    set_text_color(held_colour);
    int y = bay_label_top;
    // A bay without capacity loses its label but keeps its line, so the labels stay level with the
    // bars of draw_bay_bars. The pod takes the next line: after the four labels of class 0, at
    // 120, 145, 170 and 195, it stands at 220.
    for (int bay = 0; bay < 4 && bay_labels[craft][bay] != nullptr; ++bay, y += bay_row_step) {
        if (own_bay_capacity(bay) != 0)
            ui_text_left(y, 544, bay_labels[craft][bay]);
    }
    if (cargo_page)
        ui_text_left(y, 544, text_lookup("LOGISTIX_CARGOPOD"));
}

// The bar shows room left, not room used: 125 free of 500 gives 25 percent. The capacity is a
// divisor, so callers must not pass 0.
void draw_free_room(int y, int right, int free, int capacity)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", free);
    set_text_color(logistix_level_colour(free, capacity));
    ui_text_right(y, right, text);
    logistix_draw_bar(bay_bar_frame, bay_bar_fill, y, 723, free * 100 / capacity);
}

void draw_bay_bars(bool cargo_page)
{
    const int craft = player_craft_class();
    int y = bay_label_top;
    int bay = 0;
    // Steps through the same labels with the same row step as draw_bay_labels, and the two must
    // stay alike. A skipped bay still moves y on.
    for (; bay < 4 && bay_labels[craft][bay] != nullptr; ++bay, y += bay_row_step) {
        if (!bay_present[craft][bay])
            continue;
        blit_background_region(y, 880, 25, 64);
        const int capacity = own_bay_capacity(bay);
        if (capacity != 0)
            draw_free_room(y, 944, bay_free(bay), capacity);
    }
    if (cargo_page) {
        blit_background_region(y, 904, 25, 40);
        draw_free_room(y, 944, cargo_pod_free(), cargo_pod_capacity);
    }
}

void draw_bays()
{
    const bool cargo_page = loadout_mode == 0;
    draw_bay_labels(cargo_page);
    draw_bay_bars(cargo_page);
}

// Erases rows 440 to 679 from column 544 to the right edge at 1024. It removes pixels only;
// selected_item keeps its value.
void clear_detail()
{
    blit_background_region(detail_top, detail_left, 240, 480);
}

// Declared early because the handlers form a ring: draw_item_list draws rows, a row's hot spot
// calls choose_row, and choose_row draws the list again.
void draw_item_list();

int choose_row(const ui_hotspot* spot);

// Takes both the screen row, which gives the position, and the list index, which gives the item.
// In loadout mode the index is a place in loadout_items; on the cargo page it is the item id
// itself.
void draw_row(int row, int index, bool chosen)
{
    const int item = loadout_item(index);
    const int y = row_y(row);
    const int held = storage_count(item);
    if (chosen)
        fill_rect_clip(100, y, 337, y + list_row_height, none_colour, false);
    const uint32_t colour = held > 0 ? held_colour : none_colour;
    set_row_text(colour, chosen);
    ui_text_left(y, 102, cargo_item_name(item));
    // The amount stands right of the chosen row's fill, on the page: in the row's colour.
    set_row_text(colour, false);
    char text[16];
    std::snprintf(text, sizeof text, "%5d ", held);
    ui_text_right(y, 475, text);
    // On the cargo page an item with none held cannot be chosen. Loadout mode also accepts a count
    // of 0, since mount_more can still fit the first one. The hot spot carries the index, because
    // choose_row stores it in selected_item.
    if (held > 0 || loadout_mode != 0)
        ui_hotspot_add(y, 102, y + 16, 376, 3, index, choose_row);
}

int scroll_list(const ui_hotspot* spot)
{
    // The command is plus or minus 21 rows. A step that would leave the list gives back the same
    // first row, and then nothing is redrawn and the detail stays.
    const int first = item_list_scrolled(item_list_first, spot->command, item_list_range());
    if (first == item_list_first)
        return 0;
    item_list_first = static_cast<int16_t>(first);
    clear_detail();
    draw_item_list();
    return 0;
}

void draw_scroll_arrows(const ItemListRange& range)
{
    ui_bitmap& up = arrow_bitmaps[0][item_list_first > range.start ? 1 : 0];
    ui_button(&up, list_top, 640, 2, -item_list_rows, scroll_list);
    // Lit by the same test item_list_scrolled applies, so a lit down arrow does move the list. In
    // the range 42 to 82 it is lit at 42, as 63 is inside, and dim at 63, as 84 is not.
    ui_bitmap& down = arrow_bitmaps[1][item_list_first + item_list_rows <= range.end ? 1 : 0];
    ui_button(&down, list_top + up.height, 640, 2, item_list_rows, scroll_list);
}

int open_category_menu(const ui_hotspot* spot);

// Centred on column 272 at row 96, the place category_menu also opens at, so the menu unfolds over
// the button. The lit bitmap marks the current category.
void draw_category_button()
{
    ui_bitmap& button = category_buttons[item_category][1];
    ui_button(&button, 96, 272 - button.width / 2, 3, item_category, open_category_menu);
}

void draw_item_list()
{
    blit_background_region(list_top, 100, 528, 382);
    ui_hotspots_reset(2, 1);
    // Has to come before item_list_range, which in loadout mode takes its end from the size of the
    // vector filled here.
    if (loadout_mode != 0)
        build_loadout_items();
    const ItemListRange range = item_list_range();
    // The loadout list keeps its place when it is drawn again.
    item_list_first = static_cast<int16_t>(item_list_clamped(item_list_first, range));
    draw_scroll_arrows(range);
    int row = 0;
    for (int index = item_list_first; index <= range.end && row < item_list_rows; ++index) {
        // Index and row advance separately, so a device that is not held leaves no blank line:
        // with only 436 and 440 held, they take rows 0 and 1.
        if (!item_row_listed(index))
            continue;
        draw_row(row++, index, index == selected_item);
    }
    if (loadout_mode == 0)
        draw_category_button();
}

// Starts the category at its top: category 4 sets the first row to 257 and the last id to 415, one
// before the next category's start.
void show_category(int category)
{
    item_category = static_cast<int16_t>(category);
    item_list_first = ITEM_CATEGORY_START[category];
    item_list_last = static_cast<int16_t>(ITEM_CATEGORY_START[category + 1] - 1);
    draw_item_list();
}

// The category bitmaps stacked one above the other with a pixel between them, normal and lit.
int category_menu(int count, ui_bitmap (&stacked)[2])
{
    // The step includes the separating pixel: with bitmaps 24 high it is 25, so category 2 starts
    // at row 50 and only 24 rows are copied. The size is read from the first bitmap, so the others
    // need to match it.
    const int height = category_buttons[0][0].height + 1;
    const int width = category_buttons[0][0].width;
    for (int lit = 0; lit < 2; ++lit) {
        ui_subscreen_create(&stacked[lit], nullptr, height * count, width);
        for (int category = 0; category < count; ++category)
            ui_blit_into(&stacked[lit], category_buttons[category][lit], 0, 0, height - 1, width, category * height, 0, 0);
    }
    const int x = 272 - width / 2;
    return ui_dropdown(stacked, 96, x, count, 0, height, 96, x, 96 + height * count, x + width);
}

int open_category_menu(const ui_hotspot*)
{
    // A shuttle may carry persons, so its menu lists the last category too.
    const int count = craft_class() == 2 ? item_category_count : item_category_count - 1;
    ui_bitmap stacked[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};
    const int chosen = category_menu(count, stacked);
    ui_bitmap_free(&stacked[0]);
    ui_bitmap_free(&stacked[1]);
    // selected_item is an item id of the old category here, so it is dropped along with its
    // detail. A negative answer or the current category changes no state, but the list is still
    // drawn again.
    if (chosen >= 0 && chosen != item_category) {
        clear_detail();
        selected_item = -1;
        show_category(chosen);
    } else {
        draw_item_list();
    }
    return 0;
}

// Shared last step of the amount handlers: the figure beside the arrows, the counts in the list
// and the bays' free room can all change with one unit.
void redraw_after_change()
{
    draw_amount();
    draw_item_list();
    draw_bays();
}

// selected_amount and the screen change only when loadout_change really emptied a mount, so a
// click with none of the item mounted does nothing.
int mount_less(const ui_hotspot*)
{
    if (loadout_change(loadout_item(selected_item), -1)) {
        --selected_amount;
        redraw_after_change();
    }
    return 0;
}

int mount_more(const ui_hotspot*)
{
    if (loadout_change(loadout_item(selected_item), 1)) {
        ++selected_amount;
        redraw_after_change();
    }
    return 0;
}

// Unlike the mount handlers this leaves selected_amount alone, as cargo_pod_move already adds the
// units moved to it. Counting here as well would count them twice.
int pod_less(const ui_hotspot*)
{
    cargo_pod_move(loadout_item(selected_item), -1);
    redraw_after_change();
    return 0;
}

int pod_more(const ui_hotspot*)
{
    cargo_pod_move(loadout_item(selected_item), 1);
    redraw_after_change();
    return 0;
}

int pod_all_in(const ui_hotspot*)
{
    const int item = loadout_item(selected_item);
    // Asks for everything the cargo holds; the move itself cuts that down to what the pod accepts.
    cargo_pod_move(item, gamer->itemCount(item));
    redraw_after_change();
    return 0;
}

int pod_jettison_or_return(const ui_hotspot* spot)
{
    if (spot->command == pod_jettison)
        jettison_cargo_pod();
    else
        return_cargo_pod();
    // Both commands act on the whole pod, not just the chosen item, so the amount is read afresh.
    // After a return it may be above 0, because goods the cargo could not take stay in the pod.
    selected_amount = gamer->hiddenHold[loadout_item(selected_item)];
    redraw_after_change();
    return 0;
}

void draw_loadout_detail(int item)
{
    selected_amount = storage_count(item);
    char text[16];
    std::snprintf(text, sizeof text, "%d", selected_amount);
    set_text_color(none_colour);
    ui_text_left(detail_top, detail_left, cargo_item_name(item));
    ui_text_right(detail_top, 857, text);
    ui_text_left(480, detail_left, text_lookup("LOGISTIX_CARGO1"));
    draw_amount();
    // Weapon mounts are bay 0 for craft class 1 and bay 1 otherwise, matching the place of WEAPON
    // BAY in bay_labels.
    const int mounts_bay = craft_class() == 1 ? 0 : 1;
    ui_button(&arrow_bitmaps[1][selected_amount > 1 ? 1 : 0], 475, 880, 4, 0, mount_less);
    ui_button(&arrow_bitmaps[0][bay_free(mounts_bay) > 0 ? 1 : 0], 475, 910, 4, 0, mount_more);
}

void draw_pod_detail(int item)
{
    // On this page selected_amount means units in the pod. The number after the item's name is
    // what the cargo holds.
    selected_amount = gamer->hiddenHold[item];
    char text[48];
    std::snprintf(text, sizeof text, "%s  %d", cargo_item_name(item), gamer->itemCount(item));
    set_text_color(none_colour);
    ui_text_left(detail_top, detail_left, text);
    ui_text_left(480, detail_left, text_lookup("LOGISTIX_CARGO2"));
    draw_amount();
    ui_button(&page_buttons[pod_jettison], 536, 544, 4, pod_jettison, pod_jettison_or_return);
    ui_button(&page_buttons[pod_return], 536, 683, 4, pod_return, pod_jettison_or_return);
    ui_button(&arrow_bitmaps[1][1], 475, 880, 4, 0, pod_less);
    ui_button(&arrow_bitmaps[0][1], 475, 910, 4, 0, pod_more);
    ui_button(&page_buttons[pod_all], 504, 857, 4, pod_all, pod_all_in);
    draw_bays();
}

int choose_row(const ui_hotspot* spot)
{
    selected_item = spot->command;
    // Drawing first moves the highlight and, in loadout mode, rebuilds loadout_items, so the
    // lookup below uses the list now on screen.
    draw_item_list();
    const int item = loadout_item(selected_item);
    if (loadout_mode != 0) {
        clear_detail();
        draw_loadout_detail(item);
    } else if (craft_class() == 0) {
        clear_detail();
        draw_pod_detail(item);
    }
    return 0;
}

}  // namespace

int logistix_cargo_page(int flag)
{
    // Any other flag ends the page at once with command 0, before anything is drawn or loaded.
    if (flag != 0)
        return 0;
    // Brings the bay figures up to date before draw_bays reads them.
    gamer->recomputeBays();
    set_screen_background("lx-car.bmp");
    logistix_blank_menu_buttons();
    load_cargo_art();
    show_category(0);
    draw_bays();
    const int command = ui_wait_command();
    ui_hotspots_reset(2, 1);
    free_cargo_art();
    return command;
}

int logistix_loadout_page()
{
    ui_hotspots_reset(2, 1);
    set_screen_background("lx-on.bmp");
    logistix_blank_menu_buttons();
    // Must be set before the first draw: it switches the list, the row rules and the bay display
    // to loadout behaviour. It is cleared again below, or the next cargo page would treat item ids
    // as positions in loadout_items.
    loadout_mode = 1;
    load_cargo_art();
    item_category = weapons_category;
    draw_item_list();
    draw_bays();
    const int command = ui_wait_command();
    free_cargo_art();
    loadout_mode = 0;
    ui_hotspots_reset(2, 1);
    return command;
}
