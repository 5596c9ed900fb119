// The start-up benchmark's floors: bare programs that open the game's 1024x768 window with an
// OpenGL 3.3 core context, present one frame and end. Whatever the game does before its first
// menu frame beyond a floor is its own start-up cost. With DEEPFIELD_FRAME_DUMP set a floor reads
// its frame back and writes it as the game writes its frames, dated when it was presented, so that
// both sides' times end at their first present.
#pragma once

#include <SDL.h>

constexpr int floor_width = 1024;
constexpr int floor_height = 768;

// The window and its current context; both null when either could not be made.
struct FloorWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

FloorWindow open_floor_window();

// Shows the frame drawn and, when a test asked for it, dumps it.
void present_floor_frame(const FloorWindow& floor);

void close_floor_window(const FloorWindow& floor);
