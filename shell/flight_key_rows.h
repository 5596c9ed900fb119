// The actions of the flight handler's key table, by key group.
#pragma once

#include "shell/flight_key_table.h"

// The second display's page that shows the craft's waypoints.
inline constexpr int second_display_waypoint_page = 1;

// Keys without modifier (flight_key_plain.cpp, flight_key_targets.cpp, flight_key_displays.cpp).
void key_orders_overlay(flight_key_context& keys, int code);
// The key actions share this signature so that a table row can name any of them. The code lets one
// action serve several rows; actions with a single meaning leave it unread.
void key_throttle_step(flight_key_context& keys, int code);
void key_next_weapon(flight_key_context& keys, int code);
void key_priority_walk(flight_key_context& keys, int code);
// Besides the range it may change the map scale and the second display's page.
void key_radar_range(flight_key_context& keys, int code);
void key_target_display(flight_key_context& keys, int code);
void key_nearest_friend(flight_key_context& keys, int code);
void key_nearest_station(flight_key_context& keys, int code);
// Clears player_target on each press, even if the page stays the same.
void key_first_display(flight_key_context& keys, int code);
void key_closest_attacker(flight_key_context& keys, int code);
void key_priority_add(flight_key_context& keys, int code);
// The scale runs from 10 to 26 in space and from 10 to 19 on a surface. One already above the
// limit is left as it is.
void key_map_scale_up(flight_key_context& keys, int code);
void key_map_scale_down(flight_key_context& keys, int code);
// Only raises a request; the gun is not fired within the call.
void key_fire_gun(flight_key_context& keys, int code);
void key_vtol_lift(flight_key_context& keys, int code);
void key_hud_mode(flight_key_context& keys, int code);
void key_jammer(flight_key_context& keys, int code);
void key_nearest_contact(flight_key_context& keys, int code);
void key_closest_to_target(flight_key_context& keys, int code);
// Bound to 39 for down and 40 for up, within 0 to 10.
void key_iod_level(flight_key_context& keys, int code);
// Codes 43 and 86 both lead here and mean the same.
void key_sensor_boost(flight_key_context& keys, int code);
void key_clear_target(flight_key_context& keys, int code);
// May raise keys.stop when the craft's anomaly is set, so the context can change during the call.
void key_tractor(flight_key_context& keys, int code);
void key_second_focus(flight_key_context& keys, int code);
void key_second_display(flight_key_context& keys, int code);
void key_speed_match(flight_key_context& keys, int code);
// Takes 51 as a step back and any other code as a step forward.
void key_display_step(flight_key_context& keys, int code);
void key_ahead_target(flight_key_context& keys, int code);
void key_missile(flight_key_context& keys, int code);
// Expects 59 to 64 and subtracts 58, which gives views 1 to 6. Nothing happens while deploy_state
// is 2.
void key_view(flight_key_context& keys, int code);
void key_watch_friend(flight_key_context& keys, int code);
void key_watch_station(flight_key_context& keys, int code);
// Code 67 passes 0 as the first argument of set_external_view; 68 passes 5.
void key_external_view(flight_key_context& keys, int code);
void key_pause(flight_key_context& keys, int code);
void key_gun_mode(flight_key_context& keys, int code);
void key_camera_reset(flight_key_context& keys, int code);
void key_wingman(flight_key_context& keys, int code);

// Keys with Shift (flight_key_shifted.cpp).
void key_target_display_toggle(flight_key_context& keys, int code);
void key_shield_step(flight_key_context& keys, int code);
// Also serves an Alt row and a Ctrl row: 135, 235 and 435 each open a different set of pictures.
void key_pictures(flight_key_context& keys, int code);
// Defined in flight_key_plain.cpp next to key_iod_level, as both use the same bounded step. Code
// 139 goes down and 140 up.
void key_pta_level(flight_key_context& keys, int code);
// Bound to both 143 and 449, and a press of either undoes the other.
void key_full_light(flight_key_context& keys, int code);
void key_reset_designations(flight_key_context& keys, int code);
void key_first_display_toggle(flight_key_context& keys, int code);
void key_second_display_toggle(flight_key_context& keys, int code);
// Defined with the display actions, and hands its code, 151 or 152, on unchanged.
void key_other_model(flight_key_context& keys, int code);

// Keys with Alt (flight_key_alt.cpp).
void key_quit(flight_key_context& keys, int code);
void key_cheat_damage(flight_key_context& keys, int code);
void key_exit_craft(flight_key_context& keys, int code);
// Three rows lead here: 220, 238 and 246.
void key_screen(flight_key_context& keys, int code);
void key_perscan(flight_key_context& keys, int code);
void key_tacops(flight_key_context& keys, int code);
void key_dock(flight_key_context& keys, int code);
void key_save_screen(flight_key_context& keys, int code);
void key_navitron(flight_key_context& keys, int code);
void key_galaxy_map(flight_key_context& keys, int code);
void key_music(flight_key_context& keys, int code);
void key_cheat_pause(flight_key_context& keys, int code);
void key_cheat_kill(flight_key_context& keys, int code);
void key_cheat_turn(flight_key_context& keys, int code);

// Debug and cheat rows acting on the region (flight_key_debug.cpp).
void key_debug_clear(flight_key_context& keys, int code);
void key_cheat_formation(flight_key_context& keys, int code);
void key_cheat_gate_jump(flight_key_context& keys, int code);
// Code 462 scatters pods; any other, in the table 662, removes them.
void key_cargo_pods(flight_key_context& keys, int code);
// Needs an open debug log as well as a surface, since each placed object is written to it.
void key_debug_clear_surface(flight_key_context& keys, int code);
void key_cheat_flee(flight_key_context& keys, int code);

// Keys with Ctrl (flight_key_ctrl.cpp, flight_key_transit.cpp).
void key_engines_or_landing(flight_key_context& keys, int code);
// Does nothing unless the craft is a command craft; the turret and cloak keys have the same
// condition.
void key_reactor(flight_key_context& keys, int code);
void key_turret_auto(flight_key_context& keys, int code);
void key_designate(flight_key_context& keys, int code);
void key_autopilot(flight_key_context& keys, int code);
void key_shields(flight_key_context& keys, int code);
void key_intercept(flight_key_context& keys, int code);
void key_screenshot(flight_key_context& keys, int code);
void key_weather(flight_key_context& keys, int code);
void key_cloak(flight_key_context& keys, int code);
void key_stats_overlay(flight_key_context& keys, int code);
void key_altitude_hold(flight_key_context& keys, int code);
void key_autopilot_waypoints(flight_key_context& keys, int code);
void key_quick_save(flight_key_context& keys, int code);
void key_eject(flight_key_context& keys, int code);
void key_tow(flight_key_context& keys, int code);
// Acts only in campaign state 2, with the skip and the cheats both enabled; in other cases it
// shows a message.
void key_campaign_skip(flight_key_context& keys, int code);
void key_campaign_advance(flight_key_context& keys, int code);
void key_joystick_centre(flight_key_context& keys, int code);
void key_sound_restart(flight_key_context& keys, int code);

// Asks a question that waits on the comm panel with the mode until answered.
void ask_question(const char* key, int mode);

// Code 110 and the Hyperjump command: return to space, planetfall or a jump; true when the
// frame's key handling ends.
bool flight_transit_key(flight_key_context& keys);
