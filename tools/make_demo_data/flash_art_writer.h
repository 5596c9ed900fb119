// The weapon effects' pictures: muzzle flares ("muzzle1" .. "muzzle6"), their streaks ("muzzle1b"
// .. "muzzle6b"), the sixteen frames of the numbered flash ("00.tga" .. "15.tga") and the tractor
// beam's strand ("TBTRAIL.TGA").
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_flash_art(const DemoDataDirs& dirs);
