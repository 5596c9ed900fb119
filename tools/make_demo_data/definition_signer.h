// The demo-data step that signs every definition file of data/defs into the out directory.
#pragma once

#include "tools/make_demo_data/steps.h"

bool sign_definition_files(const DemoDataDirs& dirs);
