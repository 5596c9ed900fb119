// What the front end's dispatcher and pages take from the ship-computer frame besides
// screen_frame.h: the page art, the craft the pages show and the class of the base the ship is
// docked at.
#pragma once

// The craft kind the pages show (0 capital ship, 1 fighter, 2 shuttle, 3 ground vehicle) and its
// index within the kind (-1 for the capital ship).
extern int selected_craft_kind;
extern int selected_craft_index;

// Frees and reloads screen_bitmap from the background file and the title bitmap, clears the
// screen and draws both (the title keyed).
void load_screen_bitmaps(const char* background, const char* title);

// Redraws the rectangle from the page background and, keyed, its title.
void blit_background_region(int top, int left, int height, int width);

// Sets the selected craft from craft_class; returns the kind.
int update_craft_class();

// 0 none, 1 headquarters, 2 station, 3 starbase.
int classify_current_base();
int get_current_base_class();
void set_current_base_class(int value);
