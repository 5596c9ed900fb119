// Placeholder art of the TRADCOM and TACTICAL computers: their page titles with the tabs, the row,
// treatment, unload and menu buttons, the loadout navigation pictures and the contraband box.
// Title pictures are black (the key) wherever the shared background shows through.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_trade_tactical_art(const DemoDataDirs& dirs);
