// The demo-data step that assembles the mission sources of data/missions into the mission files of
// every scenario stem that data/missions/scenarios.txt lists.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_missions(const DemoDataDirs& dirs);
