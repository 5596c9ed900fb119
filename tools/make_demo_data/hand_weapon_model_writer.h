// The models of the weapons persons hold on foot: a small box for every weapon kind of
// ItemMgr.ini with its muzzle tag, and the bolts the hand weapons fire, into Models/.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_hand_weapon_models(const DemoDataDirs& dirs);
