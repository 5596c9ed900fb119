// Placeholder pictures of the on-foot weapon panel: one per weapon, grenade and mine picture, and
// the jetpack, backpack and armour pictures of the equipment line.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_weapon_art(const DemoDataDirs& dirs);
