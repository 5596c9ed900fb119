// Placeholder art of the on-foot map: the round map face drawn under the contacts and the sheet of
// pointer icons on its rim.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_hud_map_art(const DemoDataDirs& dirs);
