// The keyboard overlays and comm prompts: the message-entry line, the orders overlay and the
// answers to the comm panel's questions take the keys before the flight and on-foot handlers.
#pragma once

#include <cstdint>

// 0 none; 1 message entry opening, 2 active, 3 finished; 11 orders overlay to be built,
// 12 orders menu open, 13 refusal menu open. While non-zero the keyboard is the overlay's.
extern int overlay_state;
inline constexpr int overlay_none = 0;
inline constexpr int overlay_message_opening = 1;
inline constexpr int overlay_message_active = 2;
inline constexpr int overlay_message_finished = 3;
inline constexpr int overlay_orders_build = 11;
inline constexpr int overlay_orders_menu = 12;
inline constexpr int overlay_refusal_menu = 13;

// The typed line: up to 128 characters, the cursor "_" and a terminating zero.
inline constexpr int message_line_limit = 128;
extern char message_line[message_line_limit + 2];
extern int message_line_length;
// The message menu no longer fits the screen: typing is refused until it is rebuilt.
extern uint8_t message_line_full;

// Offers a command code and its typed character; true when an open keyboard menu, an overlay
// or a waiting prompt took it. Called once per frame with 0, 0 as well, so prompts advance.
bool overlay_key(int code, int ch);
// The overlay state machine and the prompt answers.
void overlay_handle_key(int code, int ch);
// Kind 0 opens the message entry; other kinds open nothing.
void keymap_set_overlay(int kind);

// Results of line_edit_key.
enum LineEditResult : int {
    line_edit_none = 0,
    line_edit_enter = 1,
    line_edit_escape = 2,
    line_edit_home = 3,
    line_edit_up = 4,
    line_edit_page_up = 5,
    line_edit_end = 6,
    line_edit_down = 7,
    line_edit_page_down = 8,
    line_edit_delete = 9,
};
// Edits message_line with a typed character and its code; reset empties it.
int line_edit_key(int ch, int reset, int code);
