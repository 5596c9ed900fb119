/*
 * Handles Shift keys for displays, shields, lighting and weapon designations, and the picture key
 * that Alt and Ctrl also reach. The switches flip a flag between 0 and 1, while shields and
 * pictures choose by key code.
 */
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/player_target.h"
#include "objects/radar_selection.h"
#include "scene/picture_viewer.h"
#include "scene/scene_switches.h"
#include "shell/flight_key_rows.h"
#include "world/contact_list.h"
#include "world/nav_route.h"

namespace {

constexpr int shield_quarter_down = 3;
constexpr int shield_quarter_up = 1;
constexpr int picture_set_height = 768;

}  // namespace

void key_target_display_toggle(flight_key_context& keys, int code)
{
    keys.control.mfd_toggle_a ^= 1;
}

void key_shield_step(flight_key_context& keys, int code)
{
    // Like off and full in flight_key_ctrl.cpp these are level codes: 126 sends 3 and 127 sends 1.
    set_player_shield_level(code == 126 ? shield_quarter_down : shield_quarter_up, 0);
}

// Shift+H, Alt+H and Ctrl+H: the key pictures, the manual and the tutorial.
void key_pictures(flight_key_context& keys, int code)
{
    if (code == 135)
        picture_pages_show("game_keys_", ".png", 6, picture_set_height);
    else if (code == 235)
        picture_pages_show("game_manual_", ".jpg", 100, picture_set_height);
    else
        picture_pages_show("game_tutorial_", ".jpg", 115, picture_set_height);
}

void key_full_light(flight_key_context& keys, int code)
{
    full_light_toggle ^= 1;
}

// Shift+X: the command craft forgets every weapon designation.
void key_reset_designations(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    if (control.is_command_craft == 0 || control.mtd_states == nullptr)
        return;
    // The count is that of a command craft, so the guard above must keep other craft away from
    // this loop.
    for (int i = 0; i < mtd_states_command_craft; ++i)
        mtd_state_reset(control.mtd_states[i]);
    // With the waypoint page in focus the route is cleared and the radar contacts are left alone.
    if (control.mfd_focus == 1 && control.mfd2_page == 1) {
        clear_nav_route();
        return;
    }
    // Set before the call, so that radar_select_target already finds -1.
    contact_count = -1;
    radar_select_target(0);
}

void key_first_display_toggle(flight_key_context& keys, int code)
{
    player_target = nullptr;
    keys.control.mfd_toggle_b ^= 1;
}

void key_second_display_toggle(flight_key_context& keys, int code)
{
    keys.control.mfd2_on ^= 1;
}
