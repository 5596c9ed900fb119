/*
 * Draws the settings and controller pages and handles clicks on their arrows and binding rows.
 * Showing a page repaints the background, resets the page's hotspots and adds new ones whose
 * commands carry the setting or row they stand for. A click changes the shared choices or binding
 * texts in memory and repaints what depends on them; saving happens elsewhere. Rebinding runs its
 * own blocking loop, which must keep messages and frames going until an input arrives or the user
 * cancels.
 */
#include "frontend/config_screen_pages.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "computers/page_frame.h"
#include "core/config_mgr.h"
#include "core/text_table.h"
#include "draw/g2d_shapes.h"
#include "frontend/config_screen_tables.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_input.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"
#include "render/host_services.h"

// Index into CONFIG_BINDINGS; the controller page sets it from the chosen controller before it
// draws a row.
int config_binding_kind = 0;
int config_binding_scroll = 0;
// The highlighted binding row, or -1 for none.
int config_selected_row = -1;

namespace {

constexpr int page_top = 140;
constexpr int row_height = 22;
constexpr int arrow_layer = 3;
constexpr int settings_on_page = 20;
constexpr int left_column_rows = 18;
constexpr int left_label_x = 320;
constexpr int right_label_x = 800;
constexpr int left_value_x = 378;
constexpr int right_value_x = 858;
constexpr int value_indent = 16;
constexpr int controller_label_x = 473;
constexpr int controller_value_x = 550;
constexpr int controller_back_arrow_x = 489;
constexpr int controller_forward_arrow_x = 512;
constexpr int first_binding_row = 2;
constexpr int last_binding_row = 19;
constexpr int binding_box_left = 468;
constexpr int binding_box_right = 555;
constexpr int rebind_pass_ms = 20;
constexpr uint32_t rebind_text_colour = 0xFF000000;

enum class Page { settings, controller };
// Tells arrow clicks and a reload which page to repaint.
Page shown_page = Page::settings;

// Where a setting is drawn: its row and the value's column.
struct SettingPlace {
    int y;
    int label_x;
    int value_x;
};

SettingPlace settings_page_place(int index)
{
    if (index < left_column_rows)
        return {page_top + row_height * index, left_label_x, left_value_x};
    // The right column starts again at the top: index 19 is its second row, at 140 + 22 * 1 = 162.
    return {page_top + row_height * (index - left_column_rows), right_label_x, right_value_x};
}

// The settings the controller page lists for each controller value.
struct ControllerRows {
    int count;
    int settings[4];
};

ControllerRows controller_rows(int controller)
{
    // The numbers index CONFIG_SETTINGS. Setting 20 is listed for each controller value, the
    // default included.
    switch (controller) {
    case 0: return {2, {20, 21}};
    case 1: return {4, {20, 23, 24, 25}};
    case 2: return {2, {20, 22}};
    default: return {1, {20}};
    }
}

int binding_kind_of(int controller)
{
    return controller == 3 ? 1 : controller == 4 ? 2 : 0;
}

bool shows_bindings(int controller)
{
    return controller != 0 && controller != 2;
}

void draw_label(int y, int x, const char* label_key)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s:", text_lookup(label_key));
    set_text_color(ui_label_colour);
    ui_text_right(y, x, text);
}

void draw_value(int index, int y, int x)
{
    const ConfigSettingRecord& setting = CONFIG_SETTINGS[index];
    // Wipes the column's full width, not just the new word's, so nothing of a longer earlier value
    // remains.
    blit_background_region(y, x, row_height, setting.column_width + value_indent);
    const int choice = config_choice[index];
    set_text_color(ui_value_colour);
    // The choice is used as an index unchecked, so it must lie within the setting's options.
    ui_text_left(y, x + value_indent, setting.options[static_cast<size_t>(choice)].c_str());
}

// Declared ahead because the arrows need its callbacks, while its body needs the drawing functions
// that place the arrows.
int step_setting(const ui_hotspot* spot, bool forward);

int step_back(const ui_hotspot* spot)
{
    return step_setting(spot, false);
}

int step_forward(const ui_hotspot* spot)
{
    return step_setting(spot, true);
}

void draw_arrows(int index, int y, int back_x, int forward_x)
{
    // The command is negative for the back arrow, but setting 0 has the same command both ways, so
    // the direction comes from the callback and not from the sign.
    ui_button(&arrow_bitmaps[2][1], y - 1, back_x, arrow_layer, -index, step_back);
    ui_button(&arrow_bitmaps[3][1], y - 1, forward_x, arrow_layer, index, step_forward);
}

void draw_settings_values()
{
    for (int i = 0; i < settings_on_page; ++i) {
        const SettingPlace place = settings_page_place(i);
        draw_value(i, place.y, place.value_x);
    }
}

void draw_controller_values()
{
    const ControllerRows rows = controller_rows(config_choice[config_controller]);
    for (int r = 0; r < rows.count; ++r)
        draw_value(rows.settings[r], page_top + row_height * r, controller_value_x);
}

const ConfigBindingRow& binding_row(int row)
{
    return CONFIG_BINDINGS[config_binding_kind].rows[row];
}

bool row_has_label(int row)
{
    const ConfigBindingRow& binding = binding_row(row);
    return binding.label != nullptr && binding.label[0] != '\0';
}

int renderer_text_width(const char* text)
{
    return renderer != nullptr ? renderer->textWidth(text, static_cast<int>(std::strlen(text))) : 0;
}

struct RowBox {
    int top;
    int left;
    int right;
};

RowBox row_box(int row)
{
    const ConfigBindingRow& binding = binding_row(row);
    // Leaves 5 pixels beyond the text on each side: a label 60 wide and a binding 40 wide give a
    // box from 408 to 595, while the text runs from 413 to 590.
    return {page_top + row_height * row,
        binding_box_left - renderer_text_width(text_lookup(binding.label)),
        binding_box_right + renderer_text_width(binding.text)};
}

void draw_binding_row(int row, bool selected)
{
    const ConfigBindingRow& binding = binding_row(row);
    const RowBox box = row_box(row);
    // The right edge is inclusive, hence the added 1. The background goes down first, so clearing
    // a selection also removes its filled bar.
    blit_background_region(box.top, box.left, row_height, box.right - box.left + 1);
    if (selected)
        fill_rect(box.left, box.right, box.top, box.top + row_height - 1, ui_label_colour);
    set_text_color(selected ? rebind_text_colour : ui_label_colour);
    ui_text_right(box.top, controller_label_x, text_lookup(binding.label));
    ui_text_left(box.top, controller_value_x, binding.text);
}

int rebind_clicked_row(const ui_hotspot* spot)
{
    if ((ui_mouse_buttons & 1) != 0)
        config_rebind_row(spot->command);
    return 0;
}

void draw_binding_rows()
{
    // A null label ends the list early, while an empty one only leaves its row blank. The
    // hotspot's command is the row number that rebind_clicked_row passes on.
    for (int row = first_binding_row; row <= last_binding_row && binding_row(row).label != nullptr; ++row) {
        if (!row_has_label(row))
            continue;
        draw_binding_row(row, false);
        const RowBox box = row_box(row);
        ui_hotspot_add(box.top, box.left, box.top + row_height, box.right, arrow_layer, row, rebind_clicked_row);
    }
}

int step_setting(const ui_hotspot* spot, bool forward)
{
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    // Both arrows come down to the same setting index here.
    const int index = spot->command < 0 ? -spot->command : spot->command;
    const int count = option_count(CONFIG_SETTINGS[index].options);
    int16_t& choice = config_choice[index];
    choice = static_cast<int16_t>(forward ? config_next_option(choice, count) : config_previous_option(choice, count));
    config_touched[index] = true;
    if (shown_page == Page::settings) {
        // Labels and arrows do not depend on a choice, so redrawing the values is enough.
        draw_settings_values();
    } else if (index == config_controller) {
        // The listed settings and bindings depend on the controller, so the whole page is rebuilt.
        // The manager learns the new controller before the joystick is opened.
        config_mgr.setController(choice);
        config_mgr.openJoystick();
        config_show_controller_page();
    } else {
        draw_controller_values();
    }
    return 0;
}

// Pumps, presents and waits one pass of the rebinding loop.
void rebind_pass()
{
    // The rebinding loop blocks the caller, so each pass does the host's regular work itself; the
    // 20 ms sleep holds it to about 50 passes a second at most.
    if (ui_idle_callback != nullptr)
        ui_idle_callback();
    host_services.pump_messages();
    host_services.present_frame();
    ui_host.sleep_ms(rebind_pass_ms);
}

bool input_held()
{
    char text[config_text_size];
    return config_mgr.pressedInputText(text, sizeof text) != nullptr || ui_read_mouse_buttons() != 0;
}

void wait_until_nothing_held()
{
    // Without this wait, the click that chose a row, or a key still down, would be read as the
    // next input.
    while (input_held())
        rebind_pass();
}

}  // namespace

int config_next_option(int current, int count)
{
    // Wraps past the end: with 3 options 2 goes to 0, and so does an out-of-range 7. An empty list
    // gives 0.
    return count <= 0 || current + 1 >= count ? 0 : current + 1;
}

int config_previous_option(int current, int count)
{
    if (count <= 0)
        return 0;
    // Zero and out-of-range values both go to the last option: with 3 options, 0 and 5 give 2.
    return current <= 0 || current >= count ? count - 1 : current - 1;
}

void config_show_settings_page()
{
    shown_page = Page::settings;
    blit_background_region(0, 0, ui_screen_height, ui_screen_width);
    // Old arrows must go before the loop adds new ones, or clicks would reach both sets.
    ui_hotspots_reset(2, 1);
    for (int i = 0; i < settings_on_page; ++i) {
        const SettingPlace place = settings_page_place(i);
        draw_label(place.y, place.label_x, CONFIG_SETTINGS[i].label_key);
        draw_arrows(i, place.y, place.value_x - 42, place.value_x - 20);
    }
    draw_settings_values();
}

void config_show_controller_page()
{
    shown_page = Page::controller;
    const int controller = config_choice[config_controller];
    // Set before any row is drawn, since binding_row looks rows up through it.
    config_binding_kind = binding_kind_of(controller);
    blit_background_region(0, 0, ui_screen_height, ui_screen_width);
    ui_hotspots_reset(2, 1);
    // The rebuilt page shows no highlight, so the remembered row has to go with it.
    config_selected_row = -1;
    const ControllerRows rows = controller_rows(controller);
    for (int r = 0; r < rows.count; ++r) {
        const int y = page_top + row_height * r;
        draw_label(y, controller_label_x, CONFIG_SETTINGS[rows.settings[r]].label_key);
        draw_arrows(rows.settings[r], y, controller_back_arrow_x, controller_forward_arrow_x);
    }
    draw_controller_values();
    if (shows_bindings(controller))
        draw_binding_rows();
}

void config_redraw_shown_page()
{
    if (shown_page == Page::settings)
        config_show_settings_page();
    else
        config_show_controller_page();
}

void config_rebind_row(int row)
{
    // Only one row is highlighted at a time; the earlier one is repainted plain first.
    if (config_selected_row >= 0 && config_selected_row != row)
        draw_binding_row(config_selected_row, false);
    config_selected_row = row;
    draw_binding_row(row, true);
    // Shows the highlight before the wait below, which presents no frame if nothing is held.
    host_services.present_frame();
    wait_until_nothing_held();
    for (;;) {
        char text[config_text_size];
        const char* const pressed = config_mgr.pressedInputText(text, sizeof text);
        // Names are compared by prefix and without regard to case. MBUTTON inputs are passed over
        // and the loop goes on; an ESC input leaves the binding as it was.
        const bool ignored = pressed != nullptr && strncasecmp(pressed, "MBUTTON", 7) == 0;
        if (pressed != nullptr && strncasecmp(pressed, "ESC", 3) == 0)
            break;
        if (pressed != nullptr && !ignored) {
            ConfigBindingRow& binding = CONFIG_BINDINGS[config_binding_kind].rows[row];
            // Copies at most the size of the binding's buffer, cutting longer names and always
            // ending the text.
            std::snprintf(binding.text, sizeof binding.text, "%s", pressed);
            draw_binding_row(row, true);
            // Waits for release so the input just bound does not go on to act on the screen. The
            // row stays highlighted until another is chosen or the page is redrawn.
            wait_until_nothing_held();
            return;
        }
        // A mouse click that gave no binding also cancels, keeping the old text.
        if (mouse_click_key() != 0)
            break;
        rebind_pass();
    }
}
