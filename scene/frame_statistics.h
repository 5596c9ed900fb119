// The frame-rate meter and the statistics lines the scene shows on request.
#pragma once

#include <cstddef>
#include <cstdint>

// Frames counted in the current window, its start (ms) and the last rate measured.
extern int fps_frame_count;
extern uint32_t fps_window_start;
extern float fps_value;

// Counts a frame at `now`; the rate is measured over windows longer than 500 ms.
void fps_count_frame(uint32_t now);
// The rate line into out (size bytes, always terminated): the collision figures when the debug
// log asks for them, the version and rate, and the planet detail level while the log is open.
void frame_statistics_text(char* out, std::size_t size);
// Draws the rate line at the top right and the eye debug lines under it.
void draw_frame_statistics();
