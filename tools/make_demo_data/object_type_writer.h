// The demo-data step that compiles data/tables/objdefs.txt into objdefs.dat.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_object_types(const DemoDataDirs& dirs);
