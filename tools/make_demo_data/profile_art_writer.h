// Placeholder art of the profile, scenario and roster pages: titles, row and bottom buttons, the
// prompt and save panels, the roster's page names, career and asset pictures and portraits.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_profile_art(const DemoDataDirs& dirs);
