// The loops of the player's craft: what they last were, so that a loop changes only when the
// craft's state does.
#pragma once

struct dynamic;

// The player loop's kinds.
enum LoopKind : int { loop_kind_none = 0, loop_kind_thrust = 1, loop_kind_gun = 2 };

struct LoopSoundState {
    int kind = -1;     // player loop: a LoopKind
    int engine = -1;   // engine on (for a person: breathing from the suit)
    int slot = -1;     // craft slot number
    int surface = -1;  // region surface kind
};

extern LoopSoundState loop_sound_state;

// Makes the next play_player_loops choose both loops afresh.
void forget_loop_sound_state();

// Plays the loops of the player's craft in the state `now`: the thrust, jetpack or gun loop
// `loop_name` and, while the engine is on, the engine loop `engine_name`, both following the
// craft. A loop changes only when the state does.
void play_player_loops(const LoopSoundState& now, dynamic* craft, const char* loop_name, const char* engine_name);
