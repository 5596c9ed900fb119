// The demo-data step that compiles data/tables/objclass.txt into objclass.dat.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_class_table(const DemoDataDirs& dirs);
