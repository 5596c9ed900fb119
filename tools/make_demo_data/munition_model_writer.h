// The models of the shots craft fire.
#pragma once

#include "tools/make_demo_data/steps.h"

// Writes Models/MISSILE.3D and STS_ANALOG.3D (a finned body whose exhaust trail leaves its tail)
// and Models/LASERBOLT.3D (a thin rod).
bool write_munition_models(const DemoDataDirs& dirs);
