// The cut-scene player: videos shown inside the game window.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

// Plays a video file; 0 played to the end, 1 stopped by the player, negative on failure.
int play_cutscene(const char* file_name, platform::WindowHandle window);
// Stops a playing video (the keyboard hook calls it on every Escape).
void stop_cutscene();
// Keeps the video centred in the window's client area after a size change.
void fit_video_window(platform::WindowHandle window, uintptr_t size_code);
