// The pictures of the in-game viewers: the key card pages, a few manual and tutorial pages and
// the galaxy map.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_picture_pages(const DemoDataDirs& dirs);
