// The main menu's two pictures and the mouse cursor, drawn from scratch.
#pragma once

#include "tools/make_demo_data/steps.h"

bool write_menu_art(const DemoDataDirs& dirs);
