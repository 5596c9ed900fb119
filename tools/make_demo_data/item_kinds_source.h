// The item kinds of persons on foot as the game reads them from data/defs/ItemMgr.ini, for the
// writers of their models and sounds.
#pragma once

#include "tools/make_demo_data/steps.h"

// Fills item_mgr_table from the source file; false (after printing why) when it cannot be read
// or holds no kind.
bool read_item_kinds(const DemoDataDirs& dirs);
