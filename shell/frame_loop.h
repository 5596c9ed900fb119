// The frame loop: one game from its first frame to its end.
#pragma once

struct dynamic;

// The object the player controls, or null.
extern dynamic* player_craft;

// Exit codes of the frame loop.
inline constexpr int frames_quit = 1;
inline constexpr int frames_quit_without_saving = 3;

int run_game_frames();
