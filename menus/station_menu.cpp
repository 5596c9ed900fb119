/*
 * Shows the station menu in the middle of the screen and carries out its choices. Leaving closes
 * every menu and requests a redraw, while a service choice starts the service and keeps the menu
 * open.
 */
#include "menus/station_menu.h"

#include "ai/station_service.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/command_state.h"

// Optional hook, called on leaving once the menus are closed; null means there is nothing to call.
void (*station_menu_pointer_home)() = nullptr;

namespace {

constexpr int station_choice_leave = 1;
constexpr int station_choice_first_service = 2;
constexpr int station_choice_last_service = 4;

int32_t station_menu_memory = 0;

}  // namespace

Menu* transit_station_menu(Menu* menu, int choice)
{
    if (menu == nullptr) {
        Menu* const built = menu_create(menu_style_standard);
        menu_build_from_text(&station_menu_memory, built, text_lookup("FP_STATION_MENU"), screen_width / 2,
                             screen_height / 2, false);
        menu_center(built, false, false);
        built->handler = transit_station_menu;
        return built;
    }
    if (choice == station_choice_leave) {
        menu_close_all();
        menu_redraw = 1;
        if (station_menu_pointer_home != nullptr)
            station_menu_pointer_home();
        return nullptr;
    }
    if (choice >= station_choice_first_service && choice <= station_choice_last_service && player_craft != nullptr)
        fp_station_service_start(*player_craft, choice - station_choice_first_service);
    return menu;
}

void station_menu_open_alone()
{
    // Clears other menus first, so the station menu stands by itself.
    menu_close_all();
    transit_station_menu(nullptr, 0);
}
