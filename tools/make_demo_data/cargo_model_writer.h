// The cargo pod and container models.
#pragma once

#include "tools/make_demo_data/steps.h"

// Writes Models/CARGO1.3D and Models/CARGO2.3D: plain boxes of a pod's and a container's size.
bool write_cargo_models(const DemoDataDirs& dirs);
