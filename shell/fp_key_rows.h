// The on-foot key table's own actions (fp_key_rows.cpp, fp_key_displays.cpp) and the display
// device they depend on; the rows that act as in flight use the flight actions.
#pragma once

#include "shell/flight_key_table.h"

// The display device is raised; raised and in its display mode.
bool die_raised(const dynamic& person);
bool die_shows_displays(const dynamic& person);
// Raises or lowers the display device; either way crouching waits half a second.
void die_set(dynamic& person, int raised);

// Keys without modifier.
void fp_key_target_display(flight_key_context& keys, int code);
void fp_key_use_ahead(flight_key_context& keys, int code);
void fp_key_priority_add(flight_key_context& keys, int code);
void fp_key_map_scale_up(flight_key_context& keys, int code);
void fp_key_map_scale_down(flight_key_context& keys, int code);
void fp_key_clear_target(flight_key_context& keys, int code);
void fp_key_first_focus(flight_key_context& keys, int code);
void fp_key_second_display(flight_key_context& keys, int code);
void fp_key_display_step(flight_key_context& keys, int code);
void fp_key_view(flight_key_context& keys, int code);
// Keys with modifiers.
void fp_key_board_launcher(flight_key_context& keys, int code);
void fp_key_full_light(flight_key_context& keys, int code);
void fp_key_other_model(flight_key_context& keys, int code);
void fp_key_cheat_damage(flight_key_context& keys, int code);
void fp_key_tacops(flight_key_context& keys, int code);
void fp_key_board_aim(flight_key_context& keys, int code);
void fp_key_joystick_centre(flight_key_context& keys, int code);
void fp_key_comm_link(flight_key_context& keys, int code);
void fp_key_map_scale_full(flight_key_context& keys, int code);
void fp_key_derelict(flight_key_context& keys, int code);
