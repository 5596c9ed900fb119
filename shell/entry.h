// The entry function: command line, window, logo video, the top loop, and the way out.
#pragma once

#include <cstdint>

#include "core/command_switches.h"
#include "platform/window/window.h"

// 0 full screen, 1 full-screen-sized popup window (no switch), 2 windowed ("-w").
extern int window_mode;
// 1 in modes 0 and 1: the keyboard hook swallows the keys that would leave the game.
extern int block_system_keys;

extern char window_title[128];

inline constexpr const char* window_class_name = "TRVK";

// Runs the program; the normal end leaves the process from the message pump with code 0.
// Returns -1 when the window class cannot be registered, -2 when the window cannot be created.
int WinMain(const char* command_line, int show_command);

// Whether the game has somewhere to show itself: an X or Wayland display, or a video driver named
// in SDL_VIDEODRIVER. Without one SDL would fall back to its offscreen driver and the game would
// run unseen, so the program ends with a fatal report (exit code 1) before the video system starts;
// a display that is named but does not open ends it the same way (platform::video_display_reached).
bool display_found();
inline constexpr const char* no_display_message =
    "No display found: neither DISPLAY nor WAYLAND_DISPLAY names a display that opens. Start the game on a "
    "desktop, or name a video driver in SDL_VIDEODRIVER (kmsdrm on a console; offscreen runs it without "
    "showing anything).";

// Reads the switches of a command line into the flags above, opening the debug log for "-d".
void parse_command_line(const char* command_line);

// Updates the sound device, then handles every waiting window message; a quit message ends
// the process with the code it carries. Returns 1.
int pump_messages();
inline int pump_window_messages()
{
    return pump_messages();
}

int keyboard_hook(int code, const platform::KeyHookEvent& event);
void set_accessibility_keys(bool restore);
bool register_game_window_class();

// Milliseconds since the first call.
int elapsed_ms();

// Formatted print into a buffer of 256 characters, cut to fit.
void format_text(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Stops the renderer's threads, frees its textures, releases its device, closes the file layer
// and deletes the renderer. Both the quit after the top loop and the destroyed window run it; a
// second call finds no renderer and releases nothing again.
void shutdown_graphics();
