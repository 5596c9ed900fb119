// The main menu: the first screen of every game cycle, a picture with eight hot spots along its
// bottom edge, each also reachable by a key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ship/new_profile_rules.h"  // new_game_is_roam, set by the menu

// Results of the menu.
inline constexpr int menu_quit = 1;
inline constexpr int menu_profiles = 2;
inline constexpr int menu_again = 3;
inline constexpr int menu_resume = 4;
inline constexpr int menu_instant_action = 5;


// A choice's key (scan code) and its rectangle in reference pixels.
struct HotSpot {
    int code;
    int x0;
    int y0;
    int x1;
    int y1;
};

inline constexpr int hot_spot_count = 8;

// The eight hot spots of one screen shape and the reference size they are given in.
struct HotSpotLayout {
    int reference_width;
    int reference_height;
    HotSpot spots[hot_spot_count];
};

extern const HotSpotLayout hot_spots_4x3;
extern const HotSpotLayout hot_spots_wide;

// The layout of the renderer's screen shape (4:3 without a renderer).
const HotSpotLayout& current_hot_spots();

// The spot's code when the point lies inside its rectangle scaled onto the drawn picture, else 0.
int hot_spot_hit(const HotSpotLayout& layout, const HotSpot& spot, int x, int y);

struct ScreenPoint {
    int x;
    int y;
};
// The version text's bottom right corner: 16 pixels in from the picture's right edge and 40 up
// from its bottom, or higher where the layout's row of choices, scaled to a tall screen, reaches that far
// up, so that the text covers no choice.
ScreenPoint main_menu_version_corner(const HotSpotLayout& layout);

// Where the picture of the layout is drawn: as large as the screen takes it in its own shape
// (the layout's reference size), centred.
struct ScreenRect {
    int x;
    int y;
    int width;
    int height;
};
ScreenRect main_menu_picture_rect(const HotSpotLayout& layout);

// The background picture's file for a screen shape.
const char* main_menu_background(bool widescreen);
// The picture of the renderer's screen shape at the size it is drawn; -1 without a renderer or file.
int main_menu_load_background();

int main_menu();
// The input loop over the background texture; returns the menu's result.
int main_menu_loop(int background);
// Draws the menu with a centred caption, or with the version and the highlighted hot spot when
// the caption is null; the code of the hot spot under the mouse, or -1.
int main_menu_draw(int background, const char* caption);

// A line the menu shows over its picture until the player's next choice: what the game could not
// do on the way back to the menu (a failed save).
void main_menu_tell(const char* text);
// The text over the menu's picture until a key or a click: the last word of a game that ends.
void main_menu_tell_before_quit(const char* text);

// The multiplayer program in the working directory, and its switches.
inline constexpr const char* multiplayer_program = "trvkmp.exe";
std::vector<std::string> multiplayer_arguments(bool windowed);
// Starts the multiplayer program when it is there; a failure is not reported.
void start_multiplayer();
