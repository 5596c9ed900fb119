// The frame's camera step: from the view codes to the camera records every drawing step reads.
#pragma once

struct region;

// Camera distance from camera_base beyond which the floating origin jumps to it.
inline constexpr float floating_origin_jump = 30000.0f;

// Chooses the camera object, places the eye, turns the camera for the view code, moves the
// floating origin and leaves `camera` as the view rotation and translation. Returns the region
// the frame shows: `r`, or the viewed object's region in external views, or viewed_region in the
// spectator view.
region* camera_update(region* r);
