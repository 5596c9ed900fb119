// The demo-data step that writes the regions' scene files ("%s.3DC" and "NULL.3DC") for the
// region table written before it.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_scene_files(const DemoDataDirs& dirs);
