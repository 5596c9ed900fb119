// The tactical map's strike-point flare: a white burst with four rays on black, drawn additively
// and tinted by the map.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_strike_flare(const DemoDataDirs& dirs);
