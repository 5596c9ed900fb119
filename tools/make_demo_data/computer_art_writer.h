// Placeholder art of the ship-computer pages: LOGISTIX's pages, buttons, sliders and craft
// buttons, NAVITRON's frame and galaxy map with the chart's planets, and COMMLINK's pages. Title
// pictures are black (the key) wherever the shared background shows through.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_computer_art(const DemoDataDirs& dirs);
