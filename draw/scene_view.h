// The scene drawing as the frame loop calls it.
#pragma once

struct dynamic;
struct region;

// The object and region the camera shows, or null.
extern dynamic* viewed_object;
extern region* viewed_region;

// Draws the scene from the camera in the current view mode.
void draw_all();
