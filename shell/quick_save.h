// The quick save: the whole running game into one signed save file of the current profile.
#pragma once

#include <cstddef>

// "save\player<profile>.sg<slot>" below the working directory.
void quick_save_profile(int slot, const char* name);
// "<prefix> HH:MM" of the local time on a planet surface ("<prefix> --- : ---" when it cannot be
// had), else "<prefix> <game clock>".
void quick_save_name(char* destination, size_t size, const char* prefix);
