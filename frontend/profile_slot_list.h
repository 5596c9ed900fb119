// What the profile screens know of the ten profiles and the ten save slots of the selected one:
// the state of each row, the slot labels, and which are chosen.
#pragma once

#include <cstddef>

#include "ship/profile_file.h"
#include "ship/profile_slots.h"

inline constexpr int profile_mode_load = 0;
inline constexpr int profile_mode_save = 1;
inline constexpr int profile_mode_new = 2;

inline constexpr int profile_count = profile_last + 1;

// Profile row states.
inline constexpr int row_empty = 0;      // nothing to click
inline constexpr int row_profile = 1;    // a profile that loads
inline constexpr int row_new_place = 3;  // an empty place offered for a new profile
inline constexpr int row_damaged = 4;    // a file that no longer loads: asked before it is replaced

struct ProfileSlot {
    char label[profile_name_field_size + 1];  // a full 32-byte label has no NUL in the file
    int state;                                // 1 offered
};

struct ProfileScreenState {
    int mode = profile_mode_load;
    int selected_profile = -1;
    int selected_slot = -1;
    int row_state[profile_count] = {};
    ProfileSlot slots[profile_slot_count] = {};
    int entry_profile = profile_none;  // "PlayerProfile" when the screen opened
    bool restored = false;
    bool prompt_open = false;
};

extern ProfileScreenState profile_screen;

// The label of a slot file that verifies and carries the save file's tag; false for any other.
bool profile_slot_label(int profile, int slot, char (&label)[profile_name_field_size + 1]);

// Fills the slot labels and states of the profile: a slot that does not verify reads as the
// new-profile text and is never offered; with offer_all every slot is offered.
void profile_slot_states(bool offer_all, int profile);

// A row's state from whether its file exists and loads, and whether its name is the
// new-profile text.
int profile_row_state(int mode, bool file_exists, bool loaded, bool blank_name);
