// The cut-scene player: videos shown inside the game window, or in a window of their own.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

// Result codes besides 0 (played to the end) and 1 (stopped by the player).
constexpr int32_t cutscene_invalid_pointer = static_cast<int32_t>(0x80004003u);
constexpr int32_t cutscene_no_video = static_cast<int32_t>(0x80004002u);
constexpr int32_t cutscene_failure = static_cast<int32_t>(0x80004005u);

// Plays a video file in the window (a window of its own without one), blocking until it ends or
// the player presses Escape; 0 played to the end, 1 stopped by the player, negative on failure
// (an error box has then been shown, except when no window could be made).
int play_cutscene(const char* file_name, platform::WindowHandle window);
// Stops a playing video (the keyboard hook calls it on every Escape).
void stop_cutscene();
// Keeps the video centred in the window's client area after a size change.
void fit_video_window(platform::WindowHandle window, uintptr_t size_code);
// Formats the text (at most 1024 characters) into an error box captioned "PlayCutscene Error".
void cutscene_error(const char* format, ...);

// The clock that paces the frames; tests replace it so a video plays without waiting.
struct CutsceneClock {
    uint32_t (*now_ms)();
    void (*sleep_ms)(uint32_t milliseconds);
};
void set_cutscene_clock(const CutsceneClock& clock);
