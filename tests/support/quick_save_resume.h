// The quick save in the real program: written from flight or on foot, and its slot loaded from
// the main menu's profile page.
#pragma once

#include "support/demo_game_run.h"

namespace test_support {

// Ctrl+Shift+G asks for the quick save; yes writes it. True once the debug log says it saved.
bool quick_save(const DemoGameRun& run);

// Starts the program and, from the main menu: S, the profile's row, the quick save's slot (the
// last row on the right), load and yes; true once the world has been built from that save.
bool resume_quick_save(DemoGameRun& run);

}  // namespace test_support
