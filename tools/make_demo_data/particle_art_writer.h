// Placeholder particle and flare textures: soft radial gradients that fade out to the edge, the
// lightning ribbon's cross-section and a scorch mark spreading out over four frames.
#pragma once

#include <cstdint>

#include "tools/make_demo_data/canvas.h"
#include "tools/make_demo_data/steps.h"

// A disc of the colour that fades from the centre to nothing at the edge, raised to `softness`.
Canvas radial_gradient(int size, uint32_t rgb_colour, float softness);
// A ribbon's cross-section across u, the same all along v.
Canvas ribbon_profile(int width, int height);

bool write_particle_art(const DemoDataDirs& dirs);
