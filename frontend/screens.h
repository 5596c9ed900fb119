// The screen codes of the front end and the ship computers.
#pragma once

inline constexpr int screen_configuration = 7;
inline constexpr int screen_navitron = 8;
inline constexpr int screen_tradcom = 9;
inline constexpr int screen_miscon = 10;
inline constexpr int screen_roster = 11;
inline constexpr int screen_comm_link = 17;  // "COMMLINK"
inline constexpr int screen_logistix = 18;
inline constexpr int screen_tactical = 19;
inline constexpr int screen_flight = 20;
inline constexpr int screen_profile_save = 25;
inline constexpr int screen_profile_load = 26;
inline constexpr int screen_profile_choice = 27;
inline constexpr int screen_exit = 98;
inline constexpr int screen_quit = 99;  // the chain ended where the game ends

// The screen shown now, and the one to go back to.
extern int active_screen;
extern int return_screen;
