/*
 * Draws the profile rows on the left, the slot rows on the right and the bottom buttons, and turns
 * clicks on them into a changed selection. profile_page_open has to run first: the drawing takes
 * its bitmaps, sizes and font from row_art, which profile_page_close frees again. A click on a
 * profile updates profile_screen, refills the slots, then redraws slots and bottom buttons from
 * that shared state.
 */
#include "frontend/profile_rows.h"

#include <cstdio>
#include <string>

#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "frontend/new_profile_form.h"
#include "frontend/profile_slot_list.h"
#include "frontend/texture_brighten.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_toolkit.h"

// Null until a page sets it; click_slot then answers 0 in the save mode instead of calling it.
int (*profile_save_dialog)(int slot) = nullptr;

namespace {

// Row i starts at 160 + 45 * i, so row 3 is at y 295. Profile and slot rows share these heights
// and line up.
constexpr int rows_top = 160;
constexpr int rows_row_step = 45;
constexpr int profile_x = 82;
constexpr int slot_x = 512;
constexpr int profile_text_below = 7;
constexpr int slot_text_below = 10;
constexpr int bottom_y = 690;
constexpr int bottom_x[3] = {84, 194, 304};
// The three groups sit on separate layers so that slots and bottom buttons can be reset and
// registered anew while the profile rows keep their hotspots.
constexpr int profile_layer = 2;
constexpr int rows_slot_layer = 3;
constexpr int bottom_layer = 4;
// Opaque black, for the labels of slots that are not offered.
constexpr uint32_t hidden_colour = 0xFF000000;

// Art shared by the drawing below. bottom is indexed by kind, then by look: 0 inactive, 1 active.
struct RowArt {
    ui_bitmap button = {0, 0, -1, 0};
    ui_bitmap lit = {0, 0, -1, 0};
    ui_bitmap bottom[4][2] = {};
    int font = -1;
};

RowArt row_art;
// The texts the rows were last drawn with, to redraw a row lit or plain.
std::string profile_texts[profile_count];

int rows_row_y(int i)
{
    return rows_top + rows_row_step * i;
}

void rows_draw_row(int y, int x, int below, bool lit, const char* text, uint32_t colour)
{
    ui_blit(lit ? row_art.lit : row_art.button, y, x, 0);
    set_text_color(colour);
    // The plain button's width serves both looks, since both are loaded from the same bitmap file.
    ui_text_centre(y + below, x + row_art.button.width / 2, text);
}

void redraw_profile(int i, bool lit)
{
    // The range check lets callers pass a selection of -1, which stands for no row.
    if (i >= 0 && i < profile_count)
        rows_draw_row(rows_row_y(i), profile_x, profile_text_below, lit, profile_texts[i].c_str(), ui_value_colour);
}

int click_profile(const ui_hotspot* spot)
{
    if (profile_screen.prompt_open || new_profile_form_open)
        return 0;
    // The old slot and profile rows are redrawn plain before their indices are overwritten. The
    // slot also needs its present label, which profile_slot_states replaces below.
    profile_slot_highlight(profile_screen.selected_slot, false);
    profile_screen.selected_slot = -1;
    redraw_profile(profile_screen.selected_profile, false);
    const int profile = spot->command;
    profile_screen.selected_profile = profile;
    redraw_profile(profile, true);
    // Labels and states of the new profile have to be in place before the slots are drawn from
    // them.
    profile_slot_states(false, profile);
    profile_slots_draw();
    profile_draw_bottom_buttons();
    const int state = profile_screen.row_state[profile];
    // In the new mode an empty place or a damaged file answers 2, the same command as the middle
    // button of that mode; a loadable profile, or any row in another mode, answers 0.
    return profile_screen.mode == profile_mode_new && (state == row_new_place || state == row_damaged) ? 2 : 0;
}

int click_slot(const ui_hotspot* spot)
{
    if (profile_screen.prompt_open)
        return 0;
    // In the save mode the dialog lights the row and sets selected_slot itself, and its result
    // becomes the click's result.
    if (profile_screen.mode == profile_mode_save)
        return profile_save_dialog != nullptr ? profile_save_dialog(spot->command) : 0;
    profile_slot_highlight(profile_screen.selected_slot, false);
    profile_screen.selected_slot = spot->command;
    profile_slot_highlight(spot->command, true);
    profile_draw_bottom_buttons();
    return 0;
}

// Bottom button of kind k: the active look is a button, the inactive one only drawn.
void bottom_button(int column, int kind, bool active, int command)
{
    // The inactive look registers no hotspot, so its command goes unused.
    if (active) {
        ui_button(&row_art.bottom[kind][1], bottom_y, bottom_x[column], bottom_layer, command, nullptr);
        return;
    }
    ui_blit(row_art.bottom[kind][0], bottom_y, bottom_x[column], 0);
}

}  // namespace

void profile_page_open(const char* title)
{
    load_screen_bitmaps("locbak.bmp", title);
    ui_bitmap_load("blnkbut.bmp", &row_art.button);
    // Loaded a second time because brightening changes the bitmap it is given, and the plain
    // button must stay as it is. Two passes make it brighter than one.
    ui_bitmap_load("blnkbut.bmp", &row_art.lit);
    texture_brighten(row_art.lit);
    texture_brighten(row_art.lit);
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 2; ++l) {
            char name[32];
            // The digits are kind and look: kind 2 gives srb20.bmp for inactive and srb21.bmp for
            // active.
            std::snprintf(name, sizeof name, "srb%d%d.bmp", k, l);
            ui_bitmap_load(name, &row_art.bottom[k][l]);
        }
    }
    ui_font_create(&row_art.font);
    ui_set_font(&row_art.font);
    ui_hotspots_reset(1, 1);
}

void profile_page_close()
{
    // The hotspots go before the bitmaps their buttons were made from, and the font is deselected
    // before it is freed.
    ui_hotspots_reset(1, 1);
    ui_bitmap_free(&screen_bitmap);
    ui_set_font(nullptr);
    ui_font_free(&row_art.font);
    ui_bitmap_free(&row_art.button);
    ui_bitmap_free(&row_art.lit);
    for (auto& kind : row_art.bottom) {
        for (ui_bitmap& look : kind)
            ui_bitmap_free(&look);
    }
}

void profile_page_redraw()
{
    blit_background_region(0, 0, ui_screen_height, ui_screen_width);
}

void profile_row_draw(int i, int state, const char* text)
{
    // State and text are kept because later clicks redraw the row and choose the buttons from
    // them. i must lie in 0..profile_count - 1 and text must not be null.
    profile_screen.row_state[i] = state;
    profile_texts[i] = text;
    const bool clickable = state != row_empty;
    // An empty row shows a bare button, except in the save mode, where the current profile is
    // drawn as row_empty to show its name without becoming clickable.
    rows_draw_row(rows_row_y(i), profile_x, profile_text_below, false, clickable || profile_screen.mode == profile_mode_save ? text : "",
        ui_value_colour);
    if (!clickable)
        return;
    // The row index travels as the hotspot's command; click_profile reads it back.
    ui_hotspot* const spot = ui_hotspot_add(rows_row_y(i), profile_x, rows_row_y(i) + row_art.button.height, profile_x + row_art.button.width,
        profile_layer, i, click_profile);
    spot->flags |= UI_HOTSPOT_RETURN;
}

void profile_slots_draw()
{
    // Without this reset each redraw would add a second set of slot hotspots.
    ui_hotspots_reset(rows_slot_layer, 0);
    // Wipes the whole column first, since a slot that is no longer offered draws no button over
    // its old one.
    blit_background_region(rows_top, slot_x, rows_row_step * profile_slot_count, row_art.button.width);
    for (int i = 0; i < profile_slot_count; ++i) {
        const ProfileSlot& slot = profile_screen.slots[i];
        const bool offered = slot.state == 1 && profile_screen.mode != profile_mode_new;
        if (!offered) {
            set_text_color(hidden_colour);
            ui_text_centre(rows_row_y(i) + slot_text_below, slot_x + row_art.button.width / 2, slot.label);
            continue;
        }
        rows_draw_row(rows_row_y(i), slot_x, slot_text_below, false, slot.label, ui_value_colour);
        ui_hotspot* const spot = ui_hotspot_add(rows_row_y(i), slot_x, rows_row_y(i) + row_art.button.height,
            slot_x + row_art.button.width, rows_slot_layer, i, click_slot);
        spot->flags |= UI_HOTSPOT_RETURN;
    }
}

void profile_slot_highlight(int slot, bool lit)
{
    // Out-of-range slots, such as the -1 of no selection, are ignored. This changes the picture
    // alone, not selected_slot.
    if (slot >= 0 && slot < profile_slot_count)
        rows_draw_row(rows_row_y(slot), slot_x, slot_text_below, lit, profile_screen.slots[slot].label, ui_value_colour);
}

void profile_draw_bottom_buttons()
{
    ui_hotspots_reset(bottom_layer, 0);
    const bool selected = profile_screen.selected_profile >= 0;
    bottom_button(0, 2, selected, 3);
    // The new mode asks for a profile and a slot; the other modes ask for a profile that loads. A
    // damaged profile selected in the load mode therefore leaves the middle button inactive, while
    // the left one is active.
    if (profile_screen.mode == profile_mode_new)
        bottom_button(1, 0, selected && profile_screen.selected_slot >= 0, 2);
    else
        bottom_button(1, 3, selected && profile_screen.row_state[profile_screen.selected_profile] == row_profile, 1);
    bottom_button(2, 1, true, -1);
}

void profile_draw_form_buttons()
{
    // Resetting the layer is what stops the earlier buttons from reacting; the inactive looks are
    // then drawn over them.
    ui_hotspots_reset(bottom_layer, 0);
    bottom_button(0, 2, false, 0);
    bottom_button(1, 0, false, 0);
    bottom_button(2, 1, false, 0);
}

void profile_draw_exit_button()
{
    // Placed on the slot rows' layer, so save_dialog sets it aside together with the slots.
    // profile_slots_draw resets that layer, so this has to be called after it.
    ui_button(&row_art.bottom[1][1], bottom_y, bottom_x[2], rows_slot_layer, -1, nullptr);
}
