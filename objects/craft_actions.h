// Craft actions on the player's craft itself (the actions on any of the player's vehicles are
// members of dynamic): the shield keys and menus, the reactor stop of the crew, the throttle
// presets of the digit keys, the tow service and the hyperspace jump.
#pragma once

// Shield level of player_craft, modes as dynamic::set_shield_level.
void set_player_shield_level(int mode, int percent);
// Stops player_craft's reactor; true (the crew logic's calls expect an answer).
bool player_reactor_stop();
// Digit key position 0-9 (keys 1..9, 0): a share of the type's top speed as the throttle.
void set_throttle_preset(int position);
// The command craft asks for a tow, which comes 15 minutes later with every request.
void tow_request();
// Hyperspace jump of player_craft toward its selected target.
void player_hyperjump();
