// Placeholder portraits of everyone who can speak or be shown: the ship's computer, the officers,
// pilots and crew groups, the marine kinds, and the story's characters with their names.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_portrait_art(const DemoDataDirs& dirs);
