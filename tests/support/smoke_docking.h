// Docking in a running game: the target keys take the station, Alt+D docks with it.
#pragma once

#include <initializer_list>

#include "support/demo_game_run.h"

namespace test_support {

// Presses each target key (waiting a few frames after each), then holds Alt with D until the
// ship computer opens; a try that did not dock within its bound is made again.
bool dock_with_target_keys(const DemoGameRun& run, std::initializer_list<int> target_keys);

}  // namespace test_support
