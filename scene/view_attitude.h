// The player craft's attitude as the flight instruments read it, from the camera's rotation.
#pragma once

#include <cstdint>

struct frame3d;

// Angles in 16-bit binary units (0x4000 = 90 degrees); the rest scaled 2^30.
struct craft_attitude {
    int32_t pitch = 0;
    int32_t roll = 0;
    int32_t heading = 0;
    int32_t cos_pitch = 0;
    int32_t sin_pitch = 0;
    int32_t r22 = 0;  // the cosine of the roll
    int32_t r21 = 0;  // the sine of the roll
    int32_t r00 = 0;
    int32_t r10 = 0;
};

// Pitch from element (2, 0); with the pitch's cosine 0 the roll and heading terms are left 0.
craft_attitude attitude_from_rotation(const frame3d& orientation);
