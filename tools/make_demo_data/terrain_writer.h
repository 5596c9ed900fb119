// The planet terrain's binary files: relief maps of the demo planets, ground textures with their
// detail maps, crater map, transition masks, gas map, sky colour table and a star list.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_terrain_data(const DemoDataDirs& dirs);
