// The screen codes of the front end and the ship computers.
#pragma once

inline constexpr int screen_flight = 20;
inline constexpr int screen_miscon = 10;
inline constexpr int screen_profile_choice = 27;

// The screen shown now, and the one to go back to.
extern int active_screen;
extern int return_screen;
