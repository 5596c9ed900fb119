// The demo's field site on Terra: two jump portals and a supply platform, their models and the
// instance file that places them in the harbour outpost's scenery.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_field_site(const DemoDataDirs& dirs);
