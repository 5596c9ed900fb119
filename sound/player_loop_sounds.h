// The loops of the player's craft: what they last were, so that a loop changes only when the
// craft's state does.
#pragma once

struct LoopSoundState {
    int kind = -1;     // player loop: 0 none, 1 thrust or jetpack, 2 firing gun
    int engine = -1;   // engine on (for a person: breathing from the suit)
    int slot = -1;     // craft slot number
    int surface = -1;  // region surface kind
};

extern LoopSoundState loop_sound_state;

// Makes the next update_player_loop_sounds choose both loops afresh.
void forget_loop_sound_state();
