// The captain's log as COMMLINK shows it: the log file's records word-wrapped into display lines
// and paged 24 lines at a time.
#pragma once

#include <string>
#include <vector>

inline constexpr int log_page_lines = 24;

// The display lines of the log; the page shown starts at log_page_start (a multiple of 24).
extern std::vector<std::string> log_lines;
extern int log_page_start;

// Reads the log file into log_lines and opens on its last page. The bytes read (each line's
// length plus one), or 1 when the file cannot be opened.
int load_player_log();

// Word-wraps one line of the file into display lines narrower than 875 pixels; continuation lines
// start with four blanks.
void parse_log_line(const char* text);

bool log_line_exists(int index);

// Draws up to 24 lines from index start, unless the communication system is down.
void draw_log_page(int start);

// Whether the communication system (4) or the ship's computer (3) is critical.
bool commlink_malfunction();
