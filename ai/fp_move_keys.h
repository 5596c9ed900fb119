// The held movement inputs of the player's person on foot: fixed keys (the default on-foot
// bindings), the numeric pad in the on-foot view and the mouse buttons.
#pragma once

struct dynamic;

struct fp_move_keys {
    bool forward;
    bool back;
    bool strafe_left;
    bool strafe_right;
    bool turn_left;
    bool turn_right;
    bool up;
    bool down;
    bool pitch_down;
    bool pitch_up;
    bool roll_left;
    bool roll_right;
    bool run;
    bool free_look;
    bool left_shift;
    bool stop_keys;  // left Ctrl or left Alt: no key movement this frame
};

// Reads every test once for the frame.
fp_move_keys fp_read_move_keys(const dynamic& person);

// The jetpack is asked for by the held keys.
bool fp_jet_requested(const dynamic& person, const fp_move_keys& keys);

// The person's crew member is real and too worn out (ailment above 85) to run.
bool fp_too_tired_to_run(const dynamic& person);
