// The drawing of one flight frame, as the frame loop calls it.
#pragma once

// Draws the scene from the camera in the current view mode.
void draw_all();
