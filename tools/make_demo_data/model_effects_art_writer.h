// The pictures and video that model tags and space phenomena show: the DEMOSHIP screen's frame
// sequence, a 4 x 4 picture atlas, a short video and the rings of the black hole, wormhole and
// flux field.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_model_effects_art(const DemoDataDirs& dirs);
