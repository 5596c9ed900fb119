// The constants of the vegetation billboard programs: the view-projection, the fade, the sky
// colour, the turn about the vertical axis that faces the camera, and the grass's wind.
#pragma once

#include <cstdint>

class dvMatrix;

inline constexpr int billboard_register_count = 14;

// Four floats per constant register, c0 to c13.
struct billboard_constants {
    float c[billboard_register_count][4];
};

// The turn about the vertical axis that faces the view: from the view matrix's row 2 (dx its
// column 0, dz minus its column 2), a quarter turn past atan(dz / dx), towards the side of dx.
float billboard_yaw(float dx, float dz);

// c0..c8 for the trees (c9 is the rest of the turn).
void pte2BillboardConstants(billboard_constants& out, const dvMatrix& view, const dvMatrix& projection,
                            float fade_scale, uint32_t sky_colour);
// c0..c13 for the grass, whose wind runs on `grass_time` (advanced by the caller).
void pte2GrassConstants(billboard_constants& out, const dvMatrix& view, const dvMatrix& projection,
                        float fade_scale, uint32_t sky_colour, float grass_time);

// The wind's phase brought into [-pi, pi), where the sine series the grass program sums stays
// accurate however long the game runs.
float billboard_wrap_phase(float a);
