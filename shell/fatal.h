// Fatal errors, allocation failure and the debug log.
#pragma once

#include <cstdio>

// The open debug log, or null. Writers test it (and debug_level for detail lines) themselves.
extern FILE* debug_log;
// 0 when the log is off; lines with a threshold are written when debug_level is above it.
extern int debug_level;

// File name of the debug log in the working directory.
inline constexpr const char* debug_log_name = "game_debug.log";
inline constexpr const char* fatal_error_log_name = "FatalError.log";

// Shows a fatal error and rewrites "FatalError.log"; the caller ends the process.
void report_fatal_error(const char* text);

// Reports a failed allocation at a source place, shuts the game down and exits with code 10.
[[noreturn]] void alloc_failed(const char* file, int line);

// Opens (truncating) the unbuffered debug log; leaves it closed when the file cannot be opened.
void open_debug_log();

// Closes the debug log; later lines are skipped.
void close_debug_log();

// The local date and time in the 24-character form "Mon Dec 14 06:33:21 2026", no line feed.
const char* current_time_text();
