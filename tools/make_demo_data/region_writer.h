// The demo-data step that compiles data/tables/connect.txt into connect.dat.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_region_table(const DemoDataDirs& dirs);
