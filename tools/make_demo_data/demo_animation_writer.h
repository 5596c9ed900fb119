// The demo's animated models: a vertex-animated beacon whose two animations come from a pack
// (counted from their own files), and a skinned person for the marine and crewman types.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_demo_animations(const DemoDataDirs& dirs);
