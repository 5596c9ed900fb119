/*
 * Maps key codes to the actions declared in flight_key_rows.h. flight_key_find returns the row for
 * a code and leaves the call of its action to the caller, while flight_key_consumed tells whether
 * a code belongs to the list that is taken without any action. No code is in both lists. Code 110
 * is in neither, because flight_transit_key deals with it. Both lists are constant, so the two
 * lookups can be made in either order.
 */
#include "shell/flight_key_table.h"

#include <algorithm>
#include <iterator>

#include "shell/flight_key_rows.h"

namespace {

// A code is the plain key's number plus 100 for Shift, 200 for Alt and 400 for Ctrl, added up when
// several are held: H is 35, so Shift+H is 135 and Ctrl+H 435, and Ctrl+Alt+F is 33 + 600 = 633.
// The rows are not sorted (12, 78, 74), which rules out a binary search. Give a new code one row
// only, since a second row with the same code would not be reached.
constexpr flight_key_row flight_key_rows[] = {
    // Keys without modifier.
    {1, false, key_orders_overlay},
    {12, false, key_throttle_step},
    {78, false, key_throttle_step},
    {74, false, key_throttle_step},
    {14, false, key_next_weapon},
    {15, false, key_priority_walk},
    {19, false, key_radar_range},
    {20, false, key_target_display},
    {21, false, key_nearest_friend},
    {22, false, key_nearest_station},
    {23, false, key_first_display},
    {24, false, key_closest_attacker},
    {25, false, key_priority_add},
    {26, false, key_map_scale_up},
    {27, false, key_map_scale_down},
    {28, false, key_fire_gun},
    {33, false, key_vtol_lift},
    {35, false, key_hud_mode},
    {36, false, key_jammer},
    {37, false, key_nearest_contact},
    {38, false, key_closest_to_target},
    {39, false, key_iod_level},
    {40, false, key_iod_level},
    {43, false, key_sensor_boost},
    {86, false, key_sensor_boost},
    {45, false, key_clear_target},
    {46, false, key_tractor},
    {47, false, key_second_focus},
    {49, false, key_second_display},
    {50, false, key_speed_match},
    {51, false, key_display_step},
    {52, false, key_display_step},
    {53, false, key_ahead_target},
    {57, false, key_missile},
    {59, false, key_view},
    {60, false, key_view},
    {61, false, key_view},
    {62, false, key_view},
    {63, false, key_view},
    {64, false, key_view},
    {65, false, key_watch_friend},
    {66, false, key_watch_station},
    {67, false, key_external_view},
    {68, false, key_external_view},
    {69, false, key_pause},
    {70, false, key_gun_mode},
    {76, false, key_camera_reset},
    {87, false, key_wingman},
    // Keys with Shift.
    {120, false, key_target_display_toggle},
    {126, false, key_shield_step},
    {127, false, key_shield_step},
    {135, false, key_pictures},
    {139, false, key_pta_level},
    {140, false, key_pta_level},
    {143, false, key_full_light},
    {145, false, key_reset_designations},
    {147, false, key_first_display_toggle},
    {149, false, key_second_display_toggle},
    {151, false, key_other_model},
    {152, false, key_other_model},
    // Keys with Alt.
    {216, false, key_quit},
    {217, false, key_cheat_damage},
    {218, false, key_exit_craft},
    {220, true, key_screen},
    {225, false, key_perscan},
    {231, false, key_tacops},
    {232, true, key_dock},
    {234, false, key_save_screen},
    {235, false, key_pictures},
    {238, true, key_screen},
    {245, false, key_cheat_kill},
    {246, true, key_screen},
    {249, true, key_navitron},
    {250, false, key_galaxy_map},
    {251, false, key_music},
    {252, false, key_music},
    {253, false, key_cheat_turn},
    {331, false, key_cheat_pause},
    {332, false, key_debug_clear},
    {334, false, key_cheat_formation},
    {335, false, key_cheat_formation},
    {336, false, key_cheat_gate_jump},
    // Keys with Ctrl.
    {418, false, key_engines_or_landing},
    {419, false, key_reactor},
    {420, false, key_turret_auto},
    {425, false, key_designate},
    {430, false, key_autopilot},
    {431, false, key_shields},
    {433, false, key_intercept},
    {434, false, key_screenshot},
    {435, false, key_pictures},
    {437, false, key_weather},
    {438, false, key_weather},
    {446, false, key_cloak},
    {447, false, key_stats_overlay},
    {449, false, key_full_light},
    {450, false, key_altitude_hold},
    {462, false, key_cargo_pods},
    {525, false, key_debug_clear_surface},
    {530, false, key_autopilot_waypoints},
    {534, false, key_quick_save},
    {618, false, key_eject},
    {620, false, key_tow},
    {630, false, key_campaign_skip},
    {633, false, key_cheat_flee},
    {636, false, key_joystick_centre},
    {646, false, key_campaign_advance},
    {662, false, key_cargo_pods},
    {731, false, key_sound_restart},
};

// Codes read and dropped: W and G (held keys of the manual control) and keys kept free.
constexpr int16_t flight_key_dropped[] = {17, 34, 117, 134, 150, 219, 221, 224, 233, 259, 260, 261, 262, 263, 264,
    265, 266, 267, 268, 287, 288, 325, 416, 424, 436, 444, 551, 552, 625, 631, 719};

}  // namespace

// Null means that the code has no row, so test the result before using it. The row belongs to the
// constant table: it stays valid throughout the run and must not be freed.
const flight_key_row* flight_key_find(int code)
{
    const auto row = std::find_if(std::begin(flight_key_rows), std::end(flight_key_rows),
        [code](const flight_key_row& r) { return r.code == code; });
    // The iterator of a built-in array is a plain pointer, so it can be returned as the row
    // itself. The end pointer lies past the last row and must not be read, hence the null.
    return row != std::end(flight_key_rows) ? row : nullptr;
}

// False does not mean that a code is unknown: 33 gives false here although it has a row, while 17
// gives true.
bool flight_key_consumed(int code)
{
    // The stored 16-bit codes are widened to int for the comparison, so a larger code is not cut
    // down into a false match.
    return std::find(std::begin(flight_key_dropped), std::end(flight_key_dropped), code) != std::end(flight_key_dropped);
}
