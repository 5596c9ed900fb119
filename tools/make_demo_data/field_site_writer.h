// The demo's field site on Terra: two jump portals placed by an instance file in the harbour's
// scenery, and the models of the portal and of a supply platform.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_field_site(const DemoDataDirs& dirs);
