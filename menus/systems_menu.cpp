/*
 * Builds the in-flight menu as one text of entries while noting, in step, the action behind each
 * choice number. The entries depend on the player's post and the game mode, so a choice has no
 * fixed meaning and is looked up in the noted actions. A pick either pushes a key code for the key
 * handling to act on, or sets the exit code or the active screen directly, and then the menus
 * close. Building and picking share the noted actions, so they describe the menu built last.
 */
#include "menus/systems_menu.h"

#include <cstdint>
#include <string>

#include "core/text_table.h"
#include "menus/menu_links.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "ship/screens.h"
#include "world/command_state.h"

namespace {

enum systems_action : int32_t {
    systems_tacops = 1,
    systems_perscan = 2,
    systems_logistix = 3,
    systems_navitron = 4,
    systems_tactical = 5,
    systems_roster = 6,
    systems_miscon = 7,
    systems_commlink = 8,
    systems_quit = 10,
    systems_save = 11,
};

constexpr int systems_action_capacity = 12;
constexpr int systems_commander = 0;
constexpr int systems_quit_without_saving = 3;

// The Alt+letter command code of each computer.
int systems_key_of(int32_t action)
{
    switch (action) {
    case systems_tacops: return 231;
    case systems_perscan: return 225;
    case systems_logistix: return 238;
    case systems_navitron: return 249;
    case systems_tactical: return 220;
    case systems_miscon: return 250;
    case systems_commlink: return 246;
    default: return 0;
    }
}

int32_t systems_memory = 0;
int32_t systems_actions[systems_action_capacity] = {};
int systems_action_count = 0;

// The "|-" separator is put into the text without this function, so it takes no choice number. For
// a commander in the command craft, choice 9 is systems_quit; for other players, who lack the four
// ship entries, it is choice 5.
void systems_add(std::string& text, const char* entry, int32_t action)
{
    text += entry;
    if (systems_action_count < systems_action_capacity)
        systems_actions[systems_action_count++] = action;
}

bool systems_commands_the_ship()
{
    const craft_control* const control = craft_control_of(player_craft);
    return player_career() == systems_commander && control != nullptr && control->is_command_craft != 0;
}

bool systems_instant_action()
{
    return gamer != nullptr && gamer->gameMode == game_mode_instant_action;
}

Menu* systems_build()
{
    launch_before_order = 0;
    systems_action_count = 0;
    std::string text = text_lookup("MENU_SYSTEMS");
    systems_add(text, "|TACOPS", systems_tacops);
    if (systems_commands_the_ship()) {
        systems_add(text, "|PERSCAN", systems_perscan);
        systems_add(text, "|LOGISTIX", systems_logistix);
        systems_add(text, "|NAVITRON", systems_navitron);
        systems_add(text, "|TACTICAL", systems_tactical);
    }
    systems_add(text, "|ROSTER", systems_roster);
    systems_add(text, "|MISCON", systems_miscon);
    systems_add(text, "|COMMLINK", systems_commlink);
    text += "|-";
    // No bar is added here, unlike in the literal entries above, so the language text has to bring
    // its own.
    systems_add(text, text_lookup("MENU_QUIT_SAVE_RESUME"), systems_quit);
    if (!systems_instant_action())
        systems_add(text, text_lookup("MENU_QUIT_SAVE_RESTORE"), systems_save);
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(&systems_memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = menu_systems;
    return menu;
}

void systems_run(int32_t action)
{
    // Quit, save and roster have no key code and return before the push at the end; pushing for
    // them would queue a 0.
    switch (action) {
    case systems_quit:
        if (front_end_links.frame_exit_code != nullptr)
            *front_end_links.frame_exit_code = systems_quit_without_saving;
        return;
    case systems_save: active_screen = screen_profile_save; return;
    case systems_roster:
        // The flight keys take Alt+R without effect, so the roster is asked for directly.
        if (front_end_links.screen_reason != nullptr)
            front_end_links.screen_reason[0] = '\0';
        active_screen = screen_roster;
        return_screen = screen_flight;
        return;
    // Asks for a redraw and still goes on to push its key code.
    case systems_tacops: menu_redraw = 1; break;
    default: break;
    }
    // A full key queue drops the code.
    menu_push_key(systems_key_of(action));
}

}  // namespace

Menu* menu_systems(Menu* menu, int choice)
{
    menu_zoom_back = 0;
    if (menu == nullptr)
        return systems_build();
    if (choice < 1 || choice > systems_action_count)
        return menu;
    // The index is valid because the choice was checked against the number of noted actions, not
    // against the array's capacity.
    systems_run(systems_actions[choice - 1]);
    menu_close_all();
    return nullptr;
}
