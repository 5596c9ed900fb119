// "NAVITRON": the navigation computer's galaxy map, scrolled in a fixed window, on which the
// player picks the ship's destination. It runs in three phases driven by its own loop.
#pragma once

#include <cstdint>
#include <string>

#include "frontend/ui_toolkit.h"

inline constexpr int navitron_window_width = 944;
inline constexpr int navitron_window_height = 560;
inline constexpr int navitron_window_top = 96;
inline constexpr int navitron_window_left = 32;

// The navigation computer: 1 working, 2 damaged, 3 destroyed.
inline constexpr int16_t navitron_working = 1;
inline constexpr int16_t navitron_damaged = 2;
inline constexpr int16_t navitron_destroyed = 3;

extern ui_bitmap galaxy_bitmap;
// The map pixel shown at the window's top-left corner (the picture viewer has its own galaxy scroll).
extern float navitron_scroll_x;
extern float navitron_scroll_y;
extern int16_t navitron_state;
// The ship's destination when the page opened.
extern std::string previous_destination;
extern int navitron_next_screen;

// 1 open, 2 one frame, 3 close; 4 for any other phase.
int navitron_phase(int phase);
int navitron_open();
// 2 to go on, -1 when a screen was chosen (navitron_next_screen), 4 when the page closed itself.
int navitron_frame();
int navitron_close();

// The arrow keys' scrolling of one frame: each held key moves the map faster the longer it is
// held.
void scroll_galaxy_map();
// Keeps the window inside the galaxy map.
void navitron_clamp_scroll();
void navitron_draw_window();
// The location, previous destination and current destination lines (the labels the first time).
void navitron_info_lines(bool first);
// Sets or clears the destination at the planet under the cursor.
void navitron_select_destination();
