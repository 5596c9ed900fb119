// Answers to the comm panel's waiting questions and notices (Y, N or any key).
#pragma once

// Calls of the prompt handling while the pause notice waits.
extern int pause_prompt_count;

// Comm panel modes the keys ask with.
inline constexpr int prompt_quit = 1;
inline constexpr int prompt_paused = 2;
inline constexpr int prompt_tow_arrival = 3;
inline constexpr int prompt_eject = 8;
inline constexpr int prompt_planetfall = 12;
inline constexpr int prompt_return_to_space = 13;
inline constexpr int prompt_quick_save = 19;

// Answers the waiting question of comm_panel_mode with the code (0: no key).
void comm_prompt_key(int code);

// Where the pause reads its keys: the game's key input unless a test feeds them.
extern int (*pause_read_key)();
