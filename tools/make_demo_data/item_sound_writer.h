// The sounds of the item kinds of ItemMgr.ini, synthesised into soundfx/: every sound name a
// kind plays, with the numbered fire and reload sounds of the weapons with several modes.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_item_sounds(const DemoDataDirs& dirs);
