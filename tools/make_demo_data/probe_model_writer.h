// The capital ship's sensor probe model.
#pragma once

#include "tools/make_demo_data/steps.h"

// Writes Models/PROBE.3D: a small sensor body with a dish mast, the model of every probe item.
bool write_probe_model(const DemoDataDirs& dirs);
