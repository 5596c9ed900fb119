// The save slots of a profile: ten signed files beside the profile file, each holding a whole
// running game under a label the player typed (the quick save uses the last slot).
#pragma once

#include <cstddef>
#include <string>

inline constexpr int profile_slot_count = 10;

// "save\player<profile>.sg<slot>" below the working directory.
std::string profile_slot_path(int profile, int slot);

// Writes the running game into the slot of the current profile: the world save first, a captain's
// log entry, then the file under the label (blanks cut from index 25 back). A failed write
// logs "Error saving profile" and keeps the old file.
void profile_slot_save(int slot, const char* label);

// A slot's label: "<prefix> HH:MM" of the local time on a planet surface ("<prefix> --- : ---"
// when it cannot be had), else "<prefix> <game clock>".
void quick_save_name(char* destination, size_t size, const char* prefix);

// Restores the slot of the current profile over the running game; a slot that no longer verifies
// is refused and the running game stays. True when restored.
bool profile_slot_load(int slot);

// Deletes the files of profile 0-9: its profile file and its ten slots; any other number
// deletes nothing.
void delete_profile_files(int profile);
