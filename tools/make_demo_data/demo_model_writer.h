// The demo models: a ship, the craft of each kind, a station, the jump gate and the space
// phenomena, their textures and an instance file placing the base, written into the models folder.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_demo_models(const DemoDataDirs& dirs);
