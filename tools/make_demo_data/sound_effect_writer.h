// The sound effects of the demo data: every effect the game plays by name and every voice file
// that soundfx.ini names, synthesised into soundfx/. Most are 16-bit mono; one is stereo and one
// IMA ADPCM, so the game reads each kind it supports.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_sound_effects(const DemoDataDirs& dirs);
