// The front-end pages the dispatcher runs besides the configuration; each returns the next
// screen code.
#pragma once

inline constexpr int profile_manager_load = 0;
inline constexpr int profile_manager_new = 1;

// The craft a new instant-action player flies until the scenario names its own: the demo carrier,
// by its model and its class.
inline constexpr const char* instant_action_model = "icmk2.3d";
inline constexpr const char* instant_action_asset_class = "carrier";

int miscon_screen();
int roster_screen();
int profile_manager_screen(int mode);
void profile_save_screen();
