// Placeholder art of the head-up display: icon sheets 1 and 2 (lamps, page tabs and display
// buttons; system status cells and the ion disruptor reticle) and the round masks of the weapon
// zoom and the scope.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_hud_art(const DemoDataDirs& dirs);
// The folder of the HUD's pictures in the out directory, made when missing.
std::filesystem::path hud_art_folder(const DemoDataDirs& dirs);
