// Three short music tracks for the menu, synthesised: slow chords with a soft melody.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_music(const DemoDataDirs& dirs);
