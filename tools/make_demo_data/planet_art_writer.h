// The planet textures seen from space, one per planet-surface region of the demo universe: an
// earth-like world of seas, land and ice caps, a grey cratered moon and a banded desert world.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_planet_art(const DemoDataDirs& dirs);
