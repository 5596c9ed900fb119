// Start-up, the top loop of game cycles, and shutdown.
#pragma once

#include <string>

// The working directory when the top loop started.
extern std::string game_root;

// Runs start-up, then main menu and game cycles until the player quits; shuts down at the end.
void game_top_loop();

// The start-up sequence, one debug-log line per step.
void init();

// Writes the running world's save file and the profile as a game that ended with the frame exit
// code leaves them; nothing without saving or in instant action. False when the profile could not
// be written.
bool save_game(int exit_code);

// The save of a quit; a failed one is shown over the menu picture until the player answers.
// False when the profile could not be written.
bool save_game_for_quit();

// Frees everything; only the first call does anything.
void game_shutdown();

void free_game_tables();

// Deletes the working copies of the running world's save file and the captain's log.
void delete_working_saves();
