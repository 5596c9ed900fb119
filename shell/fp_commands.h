// The on-foot commands of the bindings, and the hold-offs that keep a held one from repeating.
#pragma once

struct craft_control;
struct dynamic;

// What the bound commands of one frame share.
struct fp_command_frame {
    dynamic& person;
    craft_control& control;
    bool menu_clicked;       // a click on a menu in this frame: the fire command does not fire
    bool grenade_held = false;  // a grenade command armed the grenade in this frame
};

// Dispatches one command id; false when a running hold-off ends the frame's commands.
bool fp_command(fp_command_frame& frame, int id);
// The held keys of the forward view: keypad -, + and * for prone, crouch and jump.
void fp_stance_keys(dynamic& person);
// Enter held fires the weapon in hand, unless it is a grenade.
bool fp_fires_with_enter(const dynamic& person);
// An armed grenade whose key is no longer held flies.
void fp_grenade_release(dynamic& person, bool grenade_held);
