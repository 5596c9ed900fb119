// The sounds of persons on foot the demo data needs beyond the shared effects: the player's
// footstep, the tick and pin of a grenade, the medical kit and armour charger, the DIE device
// switching and a station in use, synthesised into soundfx/.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_on_foot_sounds(const DemoDataDirs& dirs);
