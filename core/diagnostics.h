// Fatal errors, allocation failure, the debug log and the debug switches: the diagnostics every
// layer reports through.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/window/window.h"

// The open debug log, or null. Writers test it (and debug_level for detail lines) themselves.
extern FILE* debug_log;
// 0 when the log is off; lines with a threshold are written when debug_level is above it.
extern int debug_level;

// File name of the debug log in the working directory.
inline constexpr const char* debug_log_name = "game_debug.log";
inline constexpr const char* fatal_error_log_name = "FatalError.log";

// What a fatal end needs of the running game; start-up fills both in. The window the report is
// shown over (none before it exists), and the shutdown that runs before the process ends.
extern platform::WindowHandle fatal_report_window;
extern void (*fatal_shutdown)();

// Shows the fatal-error message over the game window, for a failure the game goes on after.
void show_error_message(const char* text);
// Shows a fatal error and rewrites "FatalError.log"; the caller ends the process.
void report_fatal_error(const char* text);

// Runs the game's shutdown and ends the process with the code.
[[noreturn]] void shutdown_and_exit(int code);

// Reports a failed allocation at a source place, shuts the game down and exits with code 10.
[[noreturn]] void alloc_failed(const char* file, int line);

// Opens (truncating) the unbuffered debug log; leaves it closed when the file cannot be opened.
void open_debug_log();

// Closes the debug log; later lines are skipped.
void close_debug_log();

// Writes the line, "<what><place><name>" and a line feed, to the debug log the first time the name
// is given, in any case and from any thread: a file that is missing or refused is named once
// however often it is asked for, and asking again allocates nothing.
void debug_log_name_once(const char* what, const char* place, const char* name);

// Names a file read by its path outside the file layer that is not there, once, in the same way;
// for files whose absence is normal too (no profile yet, a first run).
void debug_log_file_not_found(const char* path);

// The local date and time in the 24-character form "Mon Dec 14 06:33:21 2026", no line feed.
const char* current_time_text();

// Debug switches of the diagnostic menu (0 the feature works, 1 it is switched off), each read by
// the code that owns the feature.
inline constexpr int diagnostic_flag_count = 12;
inline constexpr int diag_disable_collision = 0;
inline constexpr int diag_disable_object_tracking = 1;
inline constexpr int diag_disable_missile_tracking = 2;
inline constexpr int diag_disable_gun_tracking = 3;
inline constexpr int diag_disable_turret_tracking = 4;
inline constexpr int diag_disable_laser_rendering = 5;
inline constexpr int diag_disable_beam_rendering = 6;
inline constexpr int diag_disable_planet_rendering = 7;
inline constexpr int diag_disable_dynamic_rendering = 8;
inline constexpr int diag_disable_shield_anims = 9;
// 10 stops the 2-D text calls; 11 stops the bitmap calls.
inline constexpr int diag_disable_font_display = 10;
inline constexpr int diag_disable_icon_display = 11;

// Set by the command menus' "Diagnostic Menu"; every switch is off at start-up.
extern uint8_t diagnostic_flags[diagnostic_flag_count];
