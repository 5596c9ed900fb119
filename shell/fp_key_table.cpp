/*
 * Maps command codes to their on-foot actions with two constant lists. The key loop in fp_keys
 * looks a code up with fp_key_find first and asks fp_key_consumed only when no row matches. A code
 * in the second list is swallowed and reading goes on, while a code in neither ends the reading
 * for that frame.
 */
#include "shell/fp_key_table.h"

#include <algorithm>
#include <iterator>

#include "shell/flight_key_rows.h"
#include "shell/fp_key_rows.h"

namespace {

// Each row gives the code, whether reading stops after it, and the action. With false, the loop
// goes on to the next key unless the action sets keys.stop; {25, true, ...} leaves later keys for
// another frame. Several codes may share an action, which then tells them apart by its code
// argument.
constexpr flight_key_row fp_key_rows[] = {
    // Keys without modifier.
    {1, false, key_orders_overlay},
    {15, true, key_priority_walk},
    {20, false, fp_key_target_display},
    {22, false, fp_key_use_ahead},
    {25, true, fp_key_priority_add},
    {26, false, fp_key_map_scale_up},
    {27, false, fp_key_map_scale_down},
    {35, false, key_hud_mode},
    {45, false, fp_key_clear_target},
    {47, false, fp_key_first_focus},
    {49, false, fp_key_second_display},
    {50, false, fp_key_second_display},
    {51, false, fp_key_display_step},
    {52, false, fp_key_display_step},
    {53, false, key_ahead_target},
    {59, false, fp_key_view},
    {60, false, fp_key_view},
    {61, false, fp_key_view},
    {62, false, fp_key_view},
    {63, false, fp_key_view},
    {64, false, fp_key_view},
    {67, false, key_external_view},
    {68, false, key_external_view},
    {69, false, key_pause},
    {76, false, key_camera_reset},
    {87, false, key_wingman},
    // Keys with Shift.
    {101, true, fp_key_board_launcher},
    {135, true, key_pictures},
    {143, false, fp_key_full_light},
    {151, false, fp_key_other_model},
    {152, false, fp_key_other_model},
    // Keys with Alt.
    {216, false, key_quit},
    {217, false, fp_key_cheat_damage},
    {221, false, fp_key_cheat_damage},
    {231, false, fp_key_tacops},
    {232, true, fp_key_board_aim},
    {234, true, key_save_screen},
    {235, false, key_pictures},
    {236, false, fp_key_joystick_centre},
    {245, false, key_cheat_kill},
    {246, true, fp_key_comm_link},
    {251, false, key_music},
    {252, false, key_music},
    {331, false, key_cheat_pause},
    // Keys with Ctrl.
    {418, false, key_eject},
    {425, true, key_designate},
    {434, false, key_screenshot},
    {435, false, key_pictures},
    {437, false, key_weather},
    {438, false, key_weather},
    {444, false, fp_key_map_scale_full},
    {447, false, key_stats_overlay},
    {449, false, key_full_light},
    {534, false, key_quick_save},
    {620, false, fp_key_derelict},
};

// Codes read and dropped: keys of flight that mean nothing on foot, and keys kept free.
constexpr int16_t fp_key_dropped[] = {23, 24, 34, 36, 37, 38, 57, 66, 134, 218, 220, 224, 416, 431, 436, 469, 631};

}  // namespace

const flight_key_row* fp_key_find(int code)
{
    // The search runs from the front and the first match wins, so a second row with the same code
    // would not be reached. The order of the rows has no other meaning.
    const auto row = std::find_if(std::begin(fp_key_rows), std::end(fp_key_rows),
        [code](const flight_key_row& r) { return r.code == code; });
    // The pointer leads into the constant table: it stays valid for the whole run and the caller
    // must not free it.
    return row != std::end(fp_key_rows) ? row : nullptr;
}

bool fp_key_consumed(int code)
{
    return std::find(std::begin(fp_key_dropped), std::end(fp_key_dropped), code) != std::end(fp_key_dropped);
}
