// Comm messages: what the crew, the pilots and the ship computer say on the comm panel. Each
// speaker channel queues its messages and shows its first one for a while, then writes it to the
// captain's log and the comm log lines and moves on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Channel 0 the ship computer and everyone else, 1-8 the officers, 9-24 the fighters.
inline constexpr int comm_channel_count = 25;
inline constexpr int comm_first_fighter_channel = 9;
inline constexpr int comm_log_line_count = 15;

// Bit of a message's colour: shown only while the HUD is visible.
inline constexpr int16_t comm_colour_hud_only = 0x100;
inline constexpr int16_t comm_flag_officer = 2;
inline constexpr int16_t comm_flag_pilot = 4;
// State of a message just queued; it counts down to 0 before display and below 0 after it.
inline constexpr int16_t comm_state_queued = 4;

struct comm_node {
    comm_node* next = nullptr;
    std::string voice;   // empty for none
    std::string voice2;  // played after the first
    int32_t timer = 0;   // ms left; 0 waits for an answer; negative ends
    int32_t delay = 0;   // the display time given, raised by 125 when not 0
    int32_t speaker = 0;
    std::string name;
    std::string text;
    int16_t state = comm_state_queued;
    int16_t colour = 0;  // palette colour in the low byte, comm_colour_hud_only
    int16_t panel_mode = 0;
    int16_t text_row = -1;
    int16_t portrait_row = -1;
    int16_t flags = 0;
};

// The first node of each channel is the one shown.
extern std::array<comm_node*, comm_channel_count> comm_channels;
// Texts of the last finished messages, oldest first; comm_log_count of them are in use.
extern std::array<std::string, comm_log_line_count> comm_log_lines;
extern int comm_log_count;
// Mode of the message that waits on the comm panel as a question (0 none).
extern int comm_panel_mode;
// Set for one frame (the pointer rests on the commlink button): the comm window's background is
// drawn highlighted.
extern bool comm_window_highlight;
// The speaker shown and the one next in line, for the HUD.
extern int comm_shown_speaker;
extern int comm_next_speaker;
// Set when a crew card was drawn this frame: the panel draws no portrait over it.
extern bool comm_portrait_busy;

// Queues a message of a speaker (0 ship computer, 1-8 officers, 9-16 pilots, else a crew slot
// id) with up to two voice files; a delay of 0 with a non-zero mode waits on the panel until
// answered. colour as comm_node::colour.
void comm_message(int speaker, const char* text, const char* voice, int delay_ms, int colour, int mode,
    const char* voice2 = nullptr);

// Clears the channels and the log lines (start-up).
void comm_messages_init();
// Frees every message and log line and withdraws any question.
void comm_messages_flush();

// One frame of the panel: steps the channels and, on the flight screen, draws into the text
// area x0..x1, y0..y1 (all zero: none).
void comm_messages_update(int x0, int y0, int x1, int y1);
// One channel's step.
void comm_speaker_update(int x0, int y0, int x1, int y1, int channel);

// Takes a finished text into the log lines, dropping the oldest when all are in use.
void comm_log_add(std::string&& text);
