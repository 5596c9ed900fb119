// Placeholder particle and flare textures: soft radial gradients that fade out to the edge, the
// lightning ribbon's cross-section and a scorch mark spreading out over four frames.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_particle_art(const DemoDataDirs& dirs);
