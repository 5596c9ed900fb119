// The frame loop: one game from its first frame to its end.
#pragma once

#include <filesystem>

#include "objects/craft_slots.h"       // player_craft, craft_slot_kind
#include "objects/guided_munitions.h"  // nearest_contact_distance

struct dynamic;

// Exit codes of the frame loop; 0 while the game runs. Any part may set frame_exit_code.
inline constexpr int frames_running = 0;
inline constexpr int frames_quit = 1;
inline constexpr int frames_main_menu = 2;
inline constexpr int frames_quit_without_saving = 3;
extern int frame_exit_code;

// A built world is in play: from the end of its build until its game's frames end.
bool world_in_play();

// Sounds of the klaxon still to play; countdown to the next radar beep.
extern int klaxon_count;
extern int radar_beep_ms;

// A reason handed to the comm-link screen ("K", "D", "R", "S", "M", "T").
inline constexpr int screen_reason_size = 68;
extern char screen_reason[screen_reason_size];

// Set by the key handlers; the next drawn frame is saved.
extern unsigned char screenshot_requested;
// The next screenshot number to try.
extern int photo_counter;
inline constexpr int photo_number_limit = 999;

// Runs frames until the game ends; returns the exit code (1, 2 or 3).
int run_game_frames();
// The start of a game: exit code 0, first frame of 100 ms from now.
void begin_game_frames();
// One pass of the loop; true when the game has ended.
bool run_frame_pass();

// Draws one in-flight frame.
void Redraw_The_World();

void request_screenshot();
void take_requested_screenshot();
// From photo_counter on, the first number whose picture is not in the folder yet; -1 when all
// 999 are taken. photo_counter keeps the number found.
int next_free_photo_number(const std::filesystem::path& folder);
std::filesystem::path photo_path(const std::filesystem::path& folder, int number);

// Copies the reason (empty for null) and sets the active and return screens.
void set_active_screen(int screen, const char* reason, int return_to);

