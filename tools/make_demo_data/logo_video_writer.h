// The logo video shown at start-up: the game's name fading in over a starfield, three seconds.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_logo_video(const DemoDataDirs& dirs);
