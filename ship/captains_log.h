// The captain's log: a text file of dates, comm messages and notable events, each record ended
// by a NUL byte and always appended.
#pragma once

#include <cstdint>
#include <string>

// The log file below the working directory.
std::string captains_log_path();

// Appends the date record of the game minute and the blank record after it.
void captains_log_write_date(uint32_t clock);

// Appends an entry: the time and title line, the text line and a blank record. A null title or
// text is written as empty.
void captains_log_write_entry(uint32_t clock, const char* title, const char* text);
