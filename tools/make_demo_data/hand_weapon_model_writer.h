// The models of the weapons persons hold on foot, one per weapon kind of ItemMgr.ini with its
// muzzle tag (the wrist weapon shortest, the pistols shorter than the long arms), and the bolts
// and rounds they fire, into Models/.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_hand_weapon_models(const DemoDataDirs& dirs);
