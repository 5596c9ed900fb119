// The new-profile form over the profile manager: who the player is and what the game starts
// with, each choice narrowing the next.
#pragma once

// Set while the form is open: the manager's rows and buttons do not react then.
extern bool new_profile_form_open;

// Draws the manager's bottom buttons in their looks for an open form; the manager fills it in.
extern void (*new_profile_disable_buttons)();

// Loads entity.ini the first time; a file that cannot be read or is refused ends the program
// (exit code -1) after "Can't find file entity.ini" is logged.
void new_profile_load_definitions();

// Runs the form; 1 when accepted, 0 or below when left.
int new_profile_screen();
