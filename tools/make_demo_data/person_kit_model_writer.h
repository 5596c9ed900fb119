// The models of what persons on foot carry besides weapons, into Models/: the grenades and the
// mine (in the hand and thrown), the rifle's grenade round, the jetpacks of the three body types
// and the back-pack on the back, the helmet device on the head and the hand-held devices.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_person_kit_models(const DemoDataDirs& dirs);
