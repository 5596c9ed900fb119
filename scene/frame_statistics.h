// The frame-rate meter and the statistics lines the scene shows on request.
#pragma once

#include <cstdint>

// Frames counted in the current window, its start (ms) and the last rate measured.
extern int fps_frame_count;
extern uint32_t fps_window_start;
extern float fps_value;

// Counts a frame at `now`; the rate is measured over windows longer than 500 ms.
void fps_count_frame(uint32_t now);
// Draws the rate line at the top right and the eye debug lines under it.
void draw_frame_statistics();
