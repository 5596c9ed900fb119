// The front-end pages the dispatcher runs besides the configuration; each returns the next
// screen code.
#pragma once

inline constexpr int profile_manager_load = 0;
inline constexpr int profile_manager_new = 1;

int miscon_screen();
int roster_screen();
int profile_manager_screen(int mode);
void profile_save_screen();
