/*
 * Builds the navigation map and route menus and carries out their choices. Each handler builds its
 * menu when called with a null menu and otherwise acts on an entry number, returning the same menu
 * to leave it open or null once the chain is closed. Entry numbers come from counting the text
 * fields after the title, separators left out, so the menu texts and the number tests have to
 * change together.
 */
#include "menus/nav_menus.h"

#include <cstdio>
#include <string>

#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/crew_ids.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/screens.h"
#include "world/command_state.h"
#include "world/nav_route.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/routes.h"

namespace {

constexpr char nav_map_text[] =
    "NID MAP|-|Select Target@|-|Zoom Factor|1|2|4|8|16|32|64|128|256|512|1024|2048|4096|8192|16384|32768|65536";
// Entries 3 to 19 are the zoom factors 1 to 65536: map scale steps 26 down to 10.
constexpr int nav_first_factor = 3;
constexpr int nav_last_factor = 19;
constexpr int nav_scale_base = 29;
constexpr int nav_computer_screen = 8;
constexpr int nav_flight_screen = 20;
constexpr int nav_voice_ms = 500;
constexpr int nav_voice_colour = 15;
constexpr int nav_voice_mode = 4;

int32_t nav_memory_map = 0;
int32_t nav_memory_route = 0;

// The text is copied into the items, so a temporary string will do; the memory pointer is kept in
// the menu and must outlive it.
Menu* nav_build(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

// Deletes the whole chain, the menu a handler was given included, so the handler must not touch
// that menu afterwards.
Menu* nav_close()
{
    menu_close_all();
    return nullptr;
}

// The text with the clear-route entry while a route is shown.
std::string nav_with_clear_entry(const char* text)
{
    std::string built = text;
    if (hud_route != nullptr)
        built += text_lookup("MENU_CLEAR_NAV_ROUTE");
    return built;
}

Menu* nav_clear_route()
{
    clear_nav_route();
    hud_route_reset();
    return nav_close();
}

// NAVITRON opens with the player's region, and the navigation officer says so.
void nav_open_computer()
{
    // Without a buffer, a craft or a region the text stays unwritten, but the screen still
    // switches.
    if (front_end_links.screen_reason != nullptr && player_craft != nullptr && player_craft->region != nullptr) {
        std::snprintf(front_end_links.screen_reason, front_end_links.screen_reason_size, "%s",
                      region_display_name(region_name(player_craft->region)));
    }
    return_screen = nav_flight_screen;
    active_screen = nav_computer_screen;
    view_mode = view_mode_tactical_map;
    comm_message(crew_post_navigations_officer, text_lookup("DVV82ONO"), "DVV82ONO.WAV", nav_voice_ms, nav_voice_colour,
        nav_voice_mode);
}

}  // namespace

Menu* menu_nav_map(Menu* menu, int choice)
{
    if (menu == nullptr)
        return nav_build(menu_nav_map, &nav_memory_map, nav_with_clear_entry(nav_map_text));
    if (choice == 1) {
        pending_order = pending_take_target;
        menu_region = hud_region();
        return menu_nav_targets(nullptr, 0);
    }
    // The "Zoom Factor" caption is numbered like any entry, so it takes 2 and does nothing.
    if (choice == 2)
        return menu;
    // Choice 7 is factor 16: 29 - 7 gives map scale 22.
    if (choice >= nav_first_factor && choice <= nav_last_factor) {
        if (craft_control* const control = craft_control_of(player_craft))
            control->map_scale = nav_scale_base - choice;
        return nav_close();
    }
    // Whatever passes the tests above counts as the clear-route entry, so a new entry needs its
    // own test before this.
    return nav_clear_route();
}

Menu* menu_nav_route(Menu* menu, int choice)
{
    if (menu == nullptr)
        return nav_build(menu_nav_route, &nav_memory_route, nav_with_clear_entry(text_lookup("MENU_SET_NAV_ROUTE")));
    if (choice == 1) {
        nav_open_computer();
        return nav_close();
    }
    return choice == 2 ? nav_clear_route() : menu;
}
