// What the front end's dispatcher and pages take from the ship-computer frame besides
// screen_frame.h: the page art, the craft the pages show and the class of the base the ship is
// docked at.
#pragma once

#include <cstdint>

// The craft kind the pages show (0 capital ship, 1 fighter, 2 shuttle, 3 ground vehicle) and its
// index within the kind (-1 for the capital ship).
extern int selected_craft_kind;
extern int selected_craft_index;

// Frees and reloads screen_bitmap from the background file and the title bitmap, clears the
// screen and draws both (the title keyed).
void load_screen_bitmaps(const char* background, const char* title);

// "locbak.bmp", the background every ship-computer page shares.
const char* screen_background_name();
// Loads and draws the shared background with the title over it.
void set_screen_title(const char* title);
// The first call of every ship-computer page: background, title, default font, and the condition
// line on the pages that show it while the player is aboard the capital ship.
void set_screen_background(const char* title);

// Whether ship system id is critical (health below 15); false without a player record.
bool ship_system_is_critical(int id);

// a + (b - a) / 2, truncated: the column between two others.
int int_midpoint(int a, int b);

// Redraws the rectangle from the page background and, keyed, its title.
void blit_background_region(int top, int left, int height, int width);

// The texts of a list row drawn from now on: in the colour given on the black box every page text
// stands on, or, for the chosen row, black without that box, which would hide them on the row's
// fill. A row drawn chosen ends with the plain form again.
void set_row_text(uint32_t colour, bool chosen);

// Sets the selected craft from craft_class; returns the kind.
int update_craft_class();

// 0 none, 1 headquarters, 2 station, 3 starbase.
int classify_current_base();
int get_current_base_class();
void set_current_base_class(int value);
