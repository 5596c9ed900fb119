// The demo's flock model: a bird whose wings are nodes of their own, with a glide and a
// wing-beat track, for the flocks the planet types list.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_flock_models(const DemoDataDirs& dirs);
