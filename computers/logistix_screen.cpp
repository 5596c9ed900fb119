// The LOGISTIX screen's entry and its menu of pages.
#include "computers/logistix.h"

#include <algorithm>
#include <cstdint>

#include "computers/computer_pages.h"
#include "computers/craft_buttons.h"
#include "computers/craft_entries.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/asset_manager.h"
#include "draw/g2d_shapes.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/screens.h"

// Set once each time logistix_screen is entered. The repair panel reads it to choose between the
// market's stock and gamer's own, and between base repair crews and engineers.
uint8_t logistix_at_base = 0;

namespace {

ui_bitmap menu_button_bitmaps[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};

struct MenuButton {
    int command;
    int top;
    int left;
    int bottom;
    int right;
};
// The order matters: a craft gets the first so many entries, and the loadout button takes the
// place of the first entry left out.
constexpr MenuButton logistix_menu_table[] = {
    {logistix_craft_command, 686, 84, 731, 211},
    {logistix_cargo_command, 686, 224, 731, 351},
    {logistix_power_command, 686, 363, 731, 490},
};
// Must match the number of entries in the table, since the loops over it run to this value.
constexpr int logistix_menu_size = 3;

// The craft systems that carry weapon mounts: a fighter's and a ground vehicle's.
constexpr int fighter_mounts_system = 5;
constexpr int vehicle_mounts_system = 4;
constexpr int logistix_system = 15;
constexpr int logistix_ship_computer = 3;

// Craft class 1 gets only the craft page, 2 and 3 also cargo, and any other class all three.
int allowed_menu_buttons()
{
    switch (craft_class()) {
    case 1: return 1;
    case 2:
    case 3: return 2;
    default: return logistix_menu_size;
    }
}

// Only classes 1 and 3 can have a loadout page, and only if their asset class includes the system
// that carries the mounts.
bool loadout_allowed()
{
    const int craft = craft_class();
    if ((craft != 1 && craft != 3) || gamer == nullptr)
        return false;
    const AssetClass* const craft_asset = craft_class_of(craft, gamer->craftIndex);
    if (craft_asset == nullptr)
        return false;
    return craft_asset->hasSystem(craft == 1 ? fighter_mounts_system : vehicle_mounts_system);
}

// Either system being critical is enough, but only while dockLocation is empty; with a dock
// location set the screen stays usable. The caller must have ruled out a null gamer.
bool logistix_computer_destroyed()
{
    return gamer->dockLocation[0] == '\0' &&
           (ship_system_is_critical(logistix_system) || ship_system_is_critical(logistix_ship_computer));
}

// Runs one page and returns the command it ended with. The default case is the loadout page, so
// page_loop lets only page commands through.
int run_page(int command)
{
    switch (command) {
    case logistix_craft_command: return logistix_craft_page();
    case logistix_cargo_command:
        // Without a selected craft the kind goes back to 0 before the cargo page opens.
        if (selected_craft_index == -1)
            selected_craft_kind = 0;
        return logistix_cargo_page(0);
    case logistix_power_command: return logistix_power_page();
    default: return logistix_loadout_page();
    }
}

bool is_page_command(int command)
{
    return command == logistix_craft_command || command == logistix_cargo_command ||
           command == logistix_power_command || command == logistix_loadout_command;
}

// A page that returns 0 makes the loop wait for input, while a page command it returns is run at
// once. The first command that belongs to no page ends the loop and becomes the screen's result.
int page_loop()
{
    int pending = 0;
    for (;;) {
        const int command = pending != 0 ? pending : ui_wait_command();
        if (!is_page_command(command))
            return command;
        pending = run_page(command);
    }
}

// Must run before the menu is drawn, because the loadout button's picture comes from here.
// free_menu_art releases only the two menu bitmaps; the craft buttons are freed separately by
// logistix_screen.
void load_menu_art()
{
    load_craft_buttons();
    ui_bitmap_load("lxcrb0.bmp", &menu_button_bitmaps[0]);
    ui_bitmap_load("lxcrb1.bmp", &menu_button_bitmaps[1]);
}

void free_menu_art()
{
    ui_bitmap_free(&menu_button_bitmaps[0]);
    ui_bitmap_free(&menu_button_bitmaps[1]);
}

}  // namespace

// Returns 4 without loading anything if another screen is active. Otherwise both outcomes, pages
// or the destroyed message, reach the same release of bitmaps and hotspots at the end.
int logistix_screen()
{
    if (active_screen != screen_logistix)
        return 4;
    load_menu_art();
    logistix_at_base = get_current_base_class() != 0 ? 1 : 0;
    set_hover_region(nullptr);
    set_screen_background(craft_class() == 0 ? "lx-on.bmp" : "lx-on2.bmp");
    // Has to follow the background, which would otherwise cover the blanked places.
    logistix_blank_menu_buttons();
    int result = 0;
    if (gamer == nullptr || logistix_computer_destroyed()) {
        ui_center_message("Logistix computer is destroyed");
        result = ui_wait_command();
    } else {
        logistix_menu_buttons();
        result = page_loop();
    }
    free_menu_art();
    ui_hotspots_reset(1, 1);
    return_screen = active_screen;
    ui_bitmap_free(&screen_bitmap);
    free_craft_buttons();
    return result;
}

void logistix_menu_buttons()
{
    ui_hotspots_reset(1, 1);
    ui_hotspot_add(0, 0, 0, 0, 1, -1, nullptr)->flags = UI_HOTSPOT_DISABLED;
    const int allowed = allowed_menu_buttons();
    for (int i = 0; i < allowed; ++i) {
        const MenuButton& button = logistix_menu_table[i];
        ui_hotspot_add(button.top, button.left, button.bottom, button.right, 1, button.command, set_hover_region)
            ->flags = UI_HOTSPOT_RETURN;
    }
    // The button moves with the class: a fighter, with one entry allowed, has it at the cargo
    // place, and a vehicle, with two, at the power place.
    if (allowed < logistix_menu_size && loadout_allowed()) {
        const MenuButton& place = logistix_menu_table[allowed];
        ui_button(&menu_button_bitmaps[1], place.top, place.left, 1, logistix_loadout_command, set_hover_region)
            ->flags = UI_HOTSPOT_RETURN;
    }
}

// Paints the places of the pages this craft lacks black and then draws the loadout picture on the
// first of them. It adds no hotspots; logistix_menu_buttons does that using the same conditions,
// so the two must change together.
void logistix_blank_menu_buttons()
{
    const int allowed = allowed_menu_buttons();
    for (int i = allowed; i < logistix_menu_size; ++i) {
        const MenuButton& button = logistix_menu_table[i];
        fill_rect_clip(button.left - 1, button.top, button.right - 1, button.bottom, 0xFF000000, false);
    }
    if (allowed < logistix_menu_size && loadout_allowed()) {
        const MenuButton& place = logistix_menu_table[allowed];
        ui_blit(menu_button_bitmaps[1], place.top, place.left, 1);
    }
}

// From 0.9 of the maximum the colour is green, from 0.5 yellow, below that red: of 10, 9 is green,
// 8 yellow and 4 red. A maximum of 0 is handled first to avoid dividing by it.
uint32_t logistix_level_colour(int value, int maximum)
{
    constexpr uint32_t good = 0xFF00AA00;
    constexpr uint32_t warning = 0xFFFFFF00;
    constexpr uint32_t bad = 0xFFAA0000;
    if (maximum == 0)
        return value > 0 ? good : bad;
    const double ratio = static_cast<double>(value) / maximum;
    if (ratio >= 0.9)
        return good;
    return ratio >= 0.5 ? warning : bad;
}

// The first 4 pixels always show and the percentage scales the rest. A fill 104 wide gives 4 at 0,
// 54 at 50 and 104 at 100; values outside that range are clamped.
int logistix_bar_fill_width(const ui_bitmap& fill, int percent)
{
    return std::clamp(percent, 0, 100) * (fill.width - 4) / 100 + 4;
}

void logistix_draw_bar(const ui_bitmap& frame, const ui_bitmap& fill, int top, int left, int percent)
{
    // Restoring the background first removes the old bar, so a shorter fill leaves nothing of a
    // longer one behind.
    blit_background_region(top, left, frame.height, frame.width);
    ui_blit(frame, top, left, 1);
    ui_blit_part(fill, 0, 0, fill.height, logistix_bar_fill_width(fill, percent), top + 4, left + 13, 1);
}
