// The front end's chain of pages: each page waits in its own loop and returns the code of the next
// one; the dispatcher runs the chain, loads the common art for the outermost chain and handles the
// codes that are not pages (start the game, save, load, new profile, exit).
#pragma once

#include <cstddef>
#include <string>

struct NavPlanet;
struct NavSystem;

// Depth of nested dispatches.
extern int front_end_nesting;
// Set each time "NAVITRON" opens; cleared by the game when flight resumes.
extern unsigned char navitron_visited;
// Where the player is, as the last prepared screen found it (null when not in the chart).
extern const NavPlanet* current_nav_planet;
extern const NavSystem* current_nav_system;
// The place "NAVITRON" opens on: the player's current location, "EARTH" when none.
extern std::string navitron_location;
// The screen reason when "COMMLINK" opened.
extern std::string commlink_reason;

// The screen a request from the game opens: "LOGISTIX" becomes "COMMLINK" without a craft of
// one's own (craft class 4) or with the asset class "None".
int front_end_entry_screen(int code, int craft, const char* asset_class);

// The entry from the game loops; returns 0.
int front_end_enter(int code);
// Runs the chain from the code (0: first waits for a command of the page on screen); the last
// code handled.
int front_end_dispatch(int code);

// Loads the common art and the default font, installs the idle callback and sets the base class.
void Initialize_System();
// Frees what Initialize_System loaded, the page background and every hot spot, and clears the
// screen.
void front_end_release_art();
// Works out where the player is (current_nav_planet, current_nav_system, navitron_location)
// and, for the start codes, where the game begins.
void front_end_prepare_screen();
