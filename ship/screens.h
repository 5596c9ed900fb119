// The screen codes of the front end and the ship computers.
#pragma once

#include <cstddef>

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

// What the front end's dispatcher shares with the game loop above it, which fills this in before
// it enters the front end: the frame loop's exit code (0 while the game runs, 1 quit, 2 main menu)
// and the reason a screen was asked for (a kind letter and a place).
struct FrontEndLinks {
    int* frame_exit_code;
    char* screen_reason;
    size_t screen_reason_size;
};
extern FrontEndLinks front_end_links;
