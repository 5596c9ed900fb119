// The pictures of a planet's surface scene: the water's bump and caustic pictures, the sun and
// its flare in the sky dome, and the volumetric clouds' atlas of puffs.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_planet_surface_art(const DemoDataDirs& dirs);
