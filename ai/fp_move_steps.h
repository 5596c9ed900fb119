// The steps of the player's movement on foot, shared by its files.
#pragma once

#include "ai/fp_move_keys.h"
#include "core/vec3d.h"

struct craft_control;
struct dynamic;

// The vertical mouse look (-0x1f00..0x1f00), and the first frame after a world rebuild, which only
// recentres the mouse.
extern int fp_look_pitch;
extern uint8_t fp_first_frame;

struct fp_move_frame {
    dynamic& person;
    craft_control& control;
    int ms;
    fp_move_keys keys;
    bool surface;  // on a planet surface
    char* label;
    int pending_gait;  // 0 stop, 1 walk, 2 run
    int pending_anim;  // -2 unchanged, -1 none found
    bool turning;
    vec3d step;
};

// The jetpack's state for the held keys (ignition, running on, fuel out), then its flight.
void fp_jetpack(fp_move_frame& frame);
// The jet flame follows the jetpack's state.
void fp_jet_flame(dynamic& person);
// The mouse turns the body (or, in free look, the head) and the weapon view.
void fp_mouse_look(fp_move_frame& frame);
// A pulled grenade's fuse runs down and, at its end, goes off in the hand.
void fp_grenade_fuse(dynamic& person, int ms);
// The footstep sounds of the player's person, and the fatigue of the crew member behind it.
void fp_footsteps(dynamic& person, int ms);
void fp_fatigue(dynamic& person, int ms);

// velocity -= velocity x ms x 0.001
void fp_damp(dynamic& person, int ms);
// The stance of the frame, standing without an item manager.
int fp_frame_stance(const dynamic& person);
bool fp_is_swimming(const dynamic& person);
