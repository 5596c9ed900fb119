// The demo skies: skybox.ini with each sky's six face colours, and the six face pictures of each
// sky (a glow from the face colour, fading to the bottom, with star dots).
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_skies(const DemoDataDirs& dirs);
