/*
 * Runs the menus for the cargo drones of the player's shuttles. The options menu offers only what
 * the current place and shuttle allow and leads to the target, extract and cargo lists. Each of
 * those keeps its own table from entry number to drone number, filled when the list is built and
 * read when a line is chosen. The cargo list stores its choice in menu_drone before the cargo menu
 * opens, which reads it to find the drone's record. Called with a null menu a function builds;
 * otherwise it handles the choice.
 */
#include "menus/drone_menus.h"

#include <string>

#include "core/region_table.h"
#include "core/text_table.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/landing_parties.h"

// Counts from 0, while the names on screen count from 1: the value 4 is shown as DRN-5.
int32_t menu_drone = 0;

namespace {

constexpr int drone_count = 16;
constexpr int drone_translated = 5;
constexpr int drone_heading = 1;
// The heading is item 1, so the cargo of slot 0 gets number 2.
constexpr int drone_first_slot_number = 2;
// The second display on its map page, the first on its scan page and in focus.
constexpr uint8_t drone_scan_page = 1;
constexpr uint8_t drone_first_display = 2;

// Codes tell the entries apart whatever line they are on, since most lines of the options menu are
// optional.
enum drone_code : int32_t {
    drone_deploy = 1,
    drone_show_cargo = 2,
    drone_target = 3,
    drone_extract = 4,
    drone_unload = 5,
};

int32_t drone_memory = 0;
int32_t drone_target_memory = 0;
int32_t drone_extract_memory = 0;
int32_t drone_list_memory = 0;
int32_t drone_cargo_memory = 0;
// One table for each list, so building one leaves the numbers of the others as they were.
menu_entries drone_entries;
menu_entries drone_target_entries;
menu_entries drone_extract_entries;
menu_entries drone_list_entries;

bool drone_on_surface()
{
    // Zero means the region is not a surface. Drones are offered only on a surface.
    return player_craft != nullptr && player_craft->region != nullptr && player_craft->region->surface_kind != 0;
}

bool drone_player_afloat()
{
    return player_craft != nullptr && player_craft->is_afloat();
}

dynamic* drone_shuttle()
{
    return craft_menu_slot(craft_first_shuttle_slot, menu_craft_index);
}

// The drone shuttle menu_craft_index carries, -1 for none.
int drone_carried()
{
    if (gamer == nullptr || menu_craft_index < 0 || menu_craft_index >= craft_records_per_kind)
        return -1;
    // The shuttle's team field holds the drone's number from 0 to 15; a value outside that range
    // means it carries none.
    const int d = gamer->shuttles[menu_craft_index].team;
    return d >= 0 && d < drone_count ? d : -1;
}

dynamic* drone_object(int i)
{
    // The units are read from craft slot 0 whichever shuttle is in use. The index is not checked
    // here, so callers must keep it within 0 to 15.
    return craft_slots[0].atv_units[i];
}

bool drone_near(int i)
{
    const dynamic* const drone = drone_object(i);
    // Near means in the same region as the player's craft; distance plays no part.
    return drone != nullptr && player_craft != nullptr && drone->region == player_craft->region;
}

bool drone_any_near()
{
    for (int i = 0; i < drone_count; ++i) {
        if (drone_near(i))
            return true;
    }
    return false;
}

void drone_name(std::string& text, int i)
{
    text += "DRN-";
    text += std::to_string(i + 1);
}

Menu* drone_build()
{
    menu_entries& e = drone_entries;
    e.start(text_lookup("MENU_DRONE_OPTIONS"));
    e.text() += "|-";
    // Away from a surface the menu has only its title.
    if (drone_on_surface()) {
        const int d = drone_carried();
        const bool afloat = drone_player_afloat();
        e.entry(text_lookup("MENU_SHOW_CARGO"), drone_show_cargo, true);
        // Deploying needs a drone aboard and extracting needs none, so the two lines do not appear
        // together. Both are left out while the player is afloat.
        if (!afloat && d >= 0) {
            e.text() += '|';
            e.text() += text_lookup("MENU_GEN_DEPLOY");
            e.text() += ' ';
            e.text() += text_lookup("MENU_GEN_DRONE");
            e.text() += '-';
            e.text() += std::to_string(d + 1);
            // This line was put together by hand, so its code has to be noted right after it to
            // keep the table in step with the text.
            e.note(drone_deploy);
        }
        if (drone_any_near()) {
            e.entry(text_lookup("MENU_GEN_TARGET"), drone_target, true);
            if (!afloat && d < 0)
                e.entry(text_lookup("MENU_GEN_EXTRACT"), drone_extract, true);
        }
        if (d >= 0 && transit_team_has_units(drone_shuttle()))
            e.fragment(text_lookup("MENU_DRONE_UNLOAD_CARGO"), drone_unload);
    }
    return e.open(menu_drone_options, &drone_memory);
}

Menu* drone_act(Menu* menu, int choice)
{
    // When a player afloat has a drone near, Show Cargo is entry 1 and Target is entry 2, and the
    // table turns the 2 into code 3.
    const int32_t code = choice >= 1 && choice <= drone_translated ? drone_entries.code_of(choice) : choice;
    switch (code) {
    case drone_deploy:
        if (player_craft != nullptr)
            player_craft->deliver_drone();
        return craft_menu_close();
    case drone_show_cargo: return menu_drone_cargo_list(nullptr, 0);
    case drone_target: return menu_drone_target(nullptr, 0);
    case drone_extract: return menu_drone_extract(nullptr, 0);
    case drone_unload: transit_load_team_units(drone_shuttle()); return craft_menu_close();
    default: return menu;
    }
}

// A list of the drones in the player's region, one entry each with its number as the code.
Menu* drone_near_list(menu_entries& e, const char* title_key, MenuHandler handler, int32_t* memory)
{
    e.start(text_lookup(title_key));
    e.text() += "|-";
    // The surface test is in the loop condition, so elsewhere the list is empty below its title.
    for (int i = 0; drone_on_surface() && i < drone_count; ++i) {
        if (!drone_near(i))
            continue;
        e.text() += '|';
        drone_name(e.text(), i);
        // Codes are the index plus 1, which keeps 0 free. With only DRN-3 and DRN-7 near, entry 2
        // has code 7 and leads to index 6.
        e.note(i + 1);
    }
    return e.open(handler, memory);
}

// The player's shuttle carries the drone and it has not been set down.
bool drone_aboard(int i)
{
    // A drone that has been set down has an object, so a null object is what shows that this one
    // is still aboard.
    return drone_carried() == i && drone_object(i) == nullptr;
}

Menu* drone_list_build()
{
    menu_entries& e = drone_list_entries;
    e.start(text_lookup("MENU_SHOW_CARGO"));
    e.text() += "|-";
    for (int i = 0; drone_on_surface() && i < drone_count; ++i) {
        // Cargo can also be shown for the drone aboard, which the target and extract lists leave
        // out because it has no object in the region.
        if (!drone_near(i) && !drone_aboard(i))
            continue;
        e.text() += '|';
        drone_name(e.text(), i);
        e.text() += '@';
        e.note(i + 1);
    }
    return e.open(menu_drone_cargo_list, &drone_list_memory);
}

void drone_show_as_target(dynamic* drone)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // Besides setting the target, this turns the displays to the pages that show it, so the player
    // sees the drone at once.
    control->target = drone;
    control->mfd2_page = 0;
    control->mfd2_on = 1;
    control->mfd1_page = drone_scan_page;
    control->mfd_focus = drone_first_display;
    control->mfd_toggle_b = 1;
}

Menu* drone_cargo_build()
{
    Menu* const menu = menu_create(menu_style_standard);
    menu->selection_memory = &drone_cargo_memory;
    std::string line;
    drone_name(line, menu_drone);
    line += ' ';
    line += text_lookup("MENU_GEN_CARGO");
    menu_add_item(menu, menu_item_text, line.c_str(), drone_heading);
    menu_add_item(menu, menu_item_separator, nullptr);
    // Checked before the record is read; when it fails the loop does not run and the menu has just
    // its heading.
    const bool known = gamer != nullptr && menu_drone >= 0 && menu_drone < gamer_team_count;
    for (int slot = 0; known && slot < team_slot_count; ++slot) {
        const TEAM_CLASS& drone = gamer->teams[menu_drone];
        const int item = drone.unit_kinds[slot];
        // Empty slots and item numbers outside the table are passed over. The remaining lines keep
        // the number of their slot, so slot 3 is item 5 even if slot 2 is empty.
        if (drone.unit_counts[slot] <= 0 || item < 0 || item >= item_def_count)
            continue;
        line.clear();
        menu_append_name(line, item_defs != nullptr ? item_defs[item].name : "");
        line += '\t';
        line += std::to_string(drone.unit_counts[slot]);
        menu_add_item(menu, menu_item_text, line.c_str(), slot + drone_first_slot_number);
    }
    menu_layout_vertical(menu, menu_anchor_x, menu_anchor_y, screen_height - 1);
    menu->handler = menu_drone_cargo;
    return menu;
}

}  // namespace

Menu* menu_drone_options(Menu* menu, int choice)
{
    if (menu == nullptr)
        return drone_build();
    return drone_act(menu, choice);
}

Menu* menu_drone_target(Menu* menu, int choice)
{
    if (menu == nullptr)
        return drone_near_list(drone_target_entries, "MENU_TARGET_DRONE", menu_drone_target, &drone_target_memory);
    const int32_t code = drone_target_entries.code_of(choice);
    // A choice with no drone behind it leaves the menu open.
    if (code < 1 || code > drone_count)
        return menu;
    drone_show_as_target(drone_object(code - 1));
    return craft_menu_close();
}

Menu* menu_drone_extract(Menu* menu, int choice)
{
    if (menu == nullptr)
        return drone_near_list(drone_extract_entries, "MENU_GEN_EXTRACT", menu_drone_extract, &drone_extract_memory);
    const int32_t code = drone_extract_entries.code_of(choice);
    dynamic* const shuttle = drone_shuttle();
    // The shuttle does the collecting, so without one the choice is ignored. collect_drone takes
    // the index from 0, hence the minus 1.
    if (code < 1 || code > drone_count || shuttle == nullptr)
        return menu;
    shuttle->collect_drone(code - 1);
    return craft_menu_close();
}

Menu* menu_drone_cargo_list(Menu* menu, int choice)
{
    if (menu == nullptr)
        return drone_list_build();
    const int32_t code = drone_list_entries.code_of(choice);
    if (code >= 1 && code <= drone_count) {
        // Must be set before the cargo menu is built, because the heading and the slots are read
        // through it.
        menu_drone = code - 1;
        return menu_drone_cargo(nullptr, 0);
    }
    // A line with code 0 has no drone and closes the menu; other codes out of range leave it open.
    return code == 0 ? craft_menu_close() : menu;
}

Menu* menu_drone_cargo(Menu* menu, int choice)
{
    if (menu == nullptr)
        return drone_cargo_build();
    // The lines are for reading only, so choosing one simply closes the menu.
    return choice <= 0 ? menu : craft_menu_close();
}
