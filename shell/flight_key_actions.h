// Flight key actions and the control state the flight and on-foot handlers share.
#pragma once

#include <cstdint>

struct dynamic;

// The missile key's launch was requested; key repeat asks for no second launch.
extern uint8_t missile_key_held;
// The gamepad's right stick selects views (1) or targets (0).
extern uint8_t gamepad_target_mode;
// The gamepad's horizontal stick axis rolls (1) or yaws (0).
extern uint8_t gamepad_roll_mode;
// Hold-off timers of commands in seconds; the manual control counts down every entry at 0 or
// more. Entry 10 belongs to HatMode, the others to the on-foot commands.
inline constexpr int command_holdoff_count = 11;
inline constexpr int holdoff_hat_mode = 10;
extern float command_holdoff[command_holdoff_count];
// A digit key was taken by digit_key in this frame.
extern uint8_t digit_key_taken;
// The share of the top speed the last throttle digit chose; scales the thrust boost.
extern int hover_speed_set;

// The object is in a planet surface region.
bool craft_on_surface(const dynamic* object);

// The guard of the cheat rows: the debug log is open or cheats are on.
bool cheat_keys_allowed();

// Digit key n (0..9 for the keys 1..9 and 0): contact filters, throttle or ATV mount; false
// when the key is not taken (on foot).
bool digit_key(int n);
// The nearest contact attacking the player, else any attacker, else any contact.
void select_closest_attacker();
// T: steps the target display's mode.
void cycle_target_display();
// X: forgets the player's target, or switches the sensor boost off.
void clear_target();
// Alt+X with cheats on: destroys the viewed object or the target, or wakes a dormant one; either
// way it is fully repaired.
void cheat_kill_target();
// P: the selected target joins the priority list, with the sound given at the player's craft.
void priority_target_add(const char* sound);
// Tab while the information display shows: the next entry of the priority list.
void priority_target_next();
// Keypad 5: the external camera back to its start.
void camera_reset();
// F11: the viewed object walks through the player's wingmen.
void cycle_wingman();
// Shift+, (151) and Shift+. (152): previous or next of another model in the focused display.
void display_step_other_model(int code);
// Ctrl+K (-1) and Ctrl+L (+1): the weather override through its seven kinds.
void weather_override_step(int direction);
